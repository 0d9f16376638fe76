/**
 * The client's single door to its host. Import from here, never touch
 * `window.__KORVATH_BRIDGE__` directly:
 *
 *   import { platform, isDesktopShell } from '../core/platform';
 *   await platform.invoke('open_external_url', { url });
 *   const stop = await platform.listen('korvath://tray-action', onAction);
 *   await platform.window.toggleMaximize();
 *
 * The implementation is chosen on every call, so the bridge is found even when a test
 * installs it after this module loaded.
 */
import { createBrowserPlatform } from './browserPlatform';
import { createDesktopPlatform } from './desktopPlatform';
import type { KorvathBridge, Platform } from './types';

export type { Platform, Unlisten, WindowControls, WindowSize, AppInfo, KorvathBridge } from './types';

function currentBridge(): KorvathBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__KORVATH_BRIDGE__;
}

/** True when the page runs inside the desktop shell. */
export function isDesktopShell(): boolean {
  return currentBridge() !== undefined;
}

const browser = createBrowserPlatform();
let desktop: { bridge: KorvathBridge; platform: Platform } | undefined;

/** The implementation for the host the page runs in right now. */
export function getPlatform(): Platform {
  const bridge = currentBridge();
  if (!bridge) return browser;
  if (desktop?.bridge !== bridge) desktop = { bridge, platform: createDesktopPlatform(bridge) };
  return desktop.platform;
}

/** A stable object that forwards to `getPlatform()` on each use. */
export const platform: Platform = {
  get kind() {
    return getPlatform().kind;
  },
  invoke<T>(command: string, args?: Record<string, unknown>) {
    return getPlatform().invoke<T>(command, args);
  },
  listen<T>(event: string, handler: (payload: T) => void) {
    return getPlatform().listen<T>(event, handler);
  },
  get window() {
    return getPlatform().window;
  },
  get app() {
    return getPlatform().app;
  },
};
