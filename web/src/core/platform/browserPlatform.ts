import type { Platform, Unlisten } from './types';

declare const __KORVATH_APP_VERSION__: string | undefined;

/** Why start at login cannot be turned on in a browser. */
export const AUTOSTART_UNAVAILABLE_MESSAGE = 'Autostart is only available in the desktop runtime.';
export const UPDATER_UNAVAILABLE_MESSAGE = 'Updater yalnızca masaüstü uygulamasında çalışır.';
export const POPUP_BLOCKED_MESSAGE = 'Bağlantı açılamadı. Tarayıcı açılır pencereleri engelliyor olabilir.';

const noop = async (): Promise<void> => undefined;
const no = async (): Promise<boolean> => false;
const noUnlisten: Unlisten = () => undefined;
const hearNothing = async (): Promise<Unlisten> => noUnlisten;
const fail = (message: string) => async (): Promise<never> => {
  throw new Error(message);
};
const unavailable = (feature: string) => fail(`not available in the browser: ${feature}`);

/**
 * `window.open(url, '_blank', 'noopener,noreferrer')` always returns null, so a blocked
 * pop-up could not be told from a success. Open an empty tab instead (null now really
 * means "blocked"), cut it loose from this page, then navigate it through a
 * rel="noreferrer" link so the site learns nothing about where the user came from.
 */
function openInNewTab(url: string): void {
  const opened = window.open('', '_blank');
  if (!opened) throw new Error(POPUP_BLOCKED_MESSAGE);
  opened.opener = null;
  try {
    const link = opened.document.createElement('a');
    link.href = url;
    link.rel = 'noreferrer';
    opened.document.body.appendChild(link);
    link.click();
  } catch {
    opened.location.replace(url);
  }
}

/** Starts a browser download of a web URL through a temporary link. */
function startDownload(url: string, fileName: string): void {
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.target = '_blank';
  link.rel = 'noopener noreferrer';
  link.referrerPolicy = 'no-referrer';
  document.body.appendChild(link);
  link.click();
  link.remove();
}

/**
 * Fallbacks for a plain browser tab. There is no window to drive, no tray and no shell to ask:
 * window operations do nothing, subscriptions hear nothing, and what only the shell can do fails
 * loudly instead of pretending. Links open in a new tab and files download the browser's way.
 */
export function createBrowserPlatform(): Platform {
  // No credential store: secrets are kept in the page's memory only and are gone after a reload.
  const credentials = new Map<string, string>();
  return {
    kind: 'browser',
    window: {
      isAppWindow: false,
      isMaximized: no,
      isMinimized: no,
      isFullscreen: no,
      // A tab can still tell whether it is seen and focused.
      isVisible: async () => document.visibilityState === 'visible',
      isFocused: async () => document.hasFocus(),
      toggleMaximize: noop,
      minimize: noop,
      unminimize: noop,
      show: noop,
      // A tab may ask for focus (the browser decides whether it gets it).
      setFocus: async () => window.focus(),
      close: noop,
      startDragging: noop,
      requestUserAttention: noop,
      title: async () => document.title,
      onResized: hearNothing,
    },
    app: {
      name: async () => 'Korvath',
      version: async () => (typeof __KORVATH_APP_VERSION__ === 'string' ? __KORVATH_APP_VERSION__ : '0.0.0'),
    },
    credentials: {
      get: async (key) => credentials.get(key) ?? null,
      set: async (key, value) => void credentials.set(key, value),
      delete: async (key) => void credentials.delete(key),
    },
    updater: {
      available: false,
      check: fail(UPDATER_UNAVAILABLE_MESSAGE),
      install: fail(UPDATER_UNAVAILABLE_MESSAGE),
      onProgress: hearNothing,
    },
    shortcuts: {
      register: unavailable('global shortcuts'),
      unregister: unavailable('global shortcuts'),
      isRegistered: unavailable('global shortcuts'),
    },
    autostart: {
      isEnabled: no,
      setEnabled: fail(AUTOSTART_UNAVAILABLE_MESSAGE),
    },
    notifications: {
      available: false,
      isPermissionGranted: no,
      requestPermission: unavailable('notifications'),
      registerActionTypes: unavailable('notifications'),
      notify: unavailable('notifications'),
      onAction: hearNothing,
    },
    openExternal: async (url) => openInNewTab(url),
    download: {
      asksWhereToSave: false,
      save: async (url, fileName) => {
        startDownload(url, fileName);
        return 'started';
      },
    },
    upload: {
      presignedPost: async () => 'unsupported',
    },
    tray: {
      sync: noop,
      onAction: hearNothing,
    },
    deepLinks: {
      startupLinks: async () => [],
      onNewLinks: hearNothing,
    },
  };
}
