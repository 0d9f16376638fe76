// Endpoint configuration fixed at build time from the profile file (see vite.config.ts).
declare const __KORVATH_PROFILE__: Record<string, string>;

const profile: Record<string, string> =
  typeof __KORVATH_PROFILE__ === 'undefined' ? {} : __KORVATH_PROFILE__;

const apiHost = (profile.KORVATH_API_HOST ?? 'http://127.0.0.1:5280').replace(/\/+$/, '');

export const endpoints = Object.freeze({
  /** Origin of the chat service. */
  apiHost,
  /** Base URL of every REST call. */
  restBase: `${apiHost}/api`,
  chatHubUrl: `${apiHost}/hubs/chat`,
  gameHubUrl: `${apiHost}/hubs/game`,
  /** Origin of shareable links (invites). */
  webOrigin: (profile.KORVATH_WEB_ORIGIN ?? apiHost).replace(/\/+$/, ''),
  profile: profile.KORVATH_PROFILE ?? 'local',
});
