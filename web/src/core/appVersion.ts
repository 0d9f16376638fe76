declare const __KORVATH_APP_VERSION__: string | undefined;

/** The version of this build, from the web client's package (set by the build). */
export const APP_VERSION: string = typeof __KORVATH_APP_VERSION__ === 'string' ? __KORVATH_APP_VERSION__ : '0.0.0';
