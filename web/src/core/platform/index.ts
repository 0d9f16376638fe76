/**
 * The client's single door to its host. Import from here, never touch
 * `window.__KORVATH_BRIDGE__` directly:
 *
 *   import { platform } from '../core/platform';
 *   await platform.openExternal(url);
 *   const stop = await platform.tray.onAction(onAction);
 *   await platform.window.toggleMaximize();
 *
 * The implementation is chosen on every use, so the bridge is found even when a test
 * installs it after this module loaded.
 */
import { createBrowserPlatform } from './browserPlatform';
import { createDesktopPlatform } from './desktopPlatform';
import type { KorvathBridge, Platform } from './types';

export type * from './types';

let browser = createBrowserPlatform();
let desktop: { bridge: KorvathBridge; platform: Platform } | undefined;

/** The implementation for the host the page runs in right now: the desktop shell when its bridge is there. */
function currentPlatform(): Platform {
  const bridge = typeof window === 'undefined' ? undefined : window.__KORVATH_BRIDGE__;
  if (!bridge) return browser;
  if (desktop?.bridge !== bridge) desktop = { bridge, platform: createDesktopPlatform(bridge) };
  return desktop.platform;
}

/** Test hook: the browser platform of a fresh page (its memory-only credentials empty). */
export function resetBrowserPlatformForTests(): void {
  browser = createBrowserPlatform();
}

/** A stable object that forwards every use to the current implementation. */
export const platform: Platform = new Proxy({} as Platform, {
  get: (_target, key) => Reflect.get(currentPlatform(), key),
});
