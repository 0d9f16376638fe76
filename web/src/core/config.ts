// Endpoint configuration fixed at build time from the profile file (see vite.config.ts).
declare const __KORVATH_PROFILE__: Record<string, string>;

const profile: Record<string, string> = typeof __KORVATH_PROFILE__ === 'undefined' ? {} : __KORVATH_PROFILE__;

const LOOPBACK_HOSTS = new Set(['127.0.0.1', 'localhost', '[::1]']);

function trimSlashes(url: string): string {
  return url.replace(/\/+$/, '');
}

/**
 * The chat service's origin. A local build opened in a plain browser on a loopback page
 * talks to its own origin: the local service serves the built client itself, and
 * `vite dev` proxies /api and /hubs to it, so either way the page's origin is the right
 * host (and no cross-origin rules get in the way). Inside the shell, and in every
 * production build, the baked host is used.
 */
export function resolveApiHost(
  profileName: string,
  bakedHost: string,
  page: Pick<Location, 'protocol' | 'hostname' | 'origin'> | undefined,
): string {
  const baked = trimSlashes(bakedHost);
  if (profileName !== 'local' || !page) return baked;
  const webPage = page.protocol === 'http:' || page.protocol === 'https:';
  if (webPage && LOOPBACK_HOSTS.has(page.hostname.toLowerCase())) return trimSlashes(page.origin);
  return baked;
}

const profileName = profile.KORVATH_PROFILE ?? 'local';
const apiHost = resolveApiHost(
  profileName,
  profile.KORVATH_API_HOST ?? 'http://127.0.0.1:5280',
  typeof window === 'undefined' ? undefined : window.location,
);

export const endpoints = Object.freeze({
  /** Origin of the chat service. */
  apiHost,
  /** Base URL of every REST call. */
  restBase: `${apiHost}/api`,
  chatHubUrl: `${apiHost}/hubs/chat`,
  gameHubUrl: `${apiHost}/hubs/game`,
  /**
   * Origin of shareable links (invites). A local build on a loopback page links to that page's
   * service, which answers the invite page itself.
   */
  webOrigin: resolveApiHost(
    profileName,
    profile.KORVATH_WEB_ORIGIN ?? apiHost,
    typeof window === 'undefined' ? undefined : window.location,
  ),
  profile: profileName,
  /** The GIF provider's API host; its base URL must be https on this host. */
  gifApiHost: (profile.KORVATH_GIF_API_HOST ?? 'api.klipy.com').toLowerCase(),
  /** The GIF provider's media host; its images load only over https from this host. */
  gifMediaHost: (profile.KORVATH_GIF_MEDIA_HOST ?? 'static.klipy.com').toLowerCase(),
  /** The largest file the storage service takes, in bytes. */
  uploadMaxBytes: Number(profile.KORVATH_UPLOAD_MAX_BYTES ?? 26214400),
  /** Development builds may also reach loopback stand-ins of outside services. */
  allowsLoopbackServices: (profile.KORVATH_CSP ?? 'development') === 'development',
});
