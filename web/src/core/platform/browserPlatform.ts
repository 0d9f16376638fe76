import type { Platform, Unlisten } from './types';

declare const __KORVATH_APP_VERSION__: string | undefined;

const noop = async (): Promise<void> => undefined;
const no = async (): Promise<boolean> => false;
const noUnlisten: Unlisten = () => undefined;

/**
 * Fallbacks for a plain browser tab: there is no window to drive and no shell to ask,
 * so window operations do nothing and shell commands fail loudly instead of pretending.
 */
export function createBrowserPlatform(): Platform {
  return {
    kind: 'browser',
    invoke: async (command) => {
      throw new Error(`not available in the browser: ${command}`);
    },
    listen: async () => noUnlisten,
    window: {
      isMaximized: no,
      isMinimized: no,
      isFullscreen: no,
      // A tab can still tell whether it is seen and focused; notification code relies on it.
      isVisible: async () => document.visibilityState === 'visible',
      isFocused: async () => document.hasFocus(),
      toggleMaximize: noop,
      minimize: noop,
      unminimize: noop,
      show: noop,
      setFocus: noop,
      close: noop,
      startDragging: noop,
      requestUserAttention: noop,
      title: async () => document.title,
      onResized: async () => noUnlisten,
    },
    app: {
      name: async () => 'Korvath',
      version: async () => (typeof __KORVATH_APP_VERSION__ === 'string' ? __KORVATH_APP_VERSION__ : '0.0.0'),
    },
  };
}
