import { isDesktopShell, platform } from './index';

/** The rejection outside the desktop shell; the settings page maps it to its own toast. */
export const AUTOSTART_UNAVAILABLE_MESSAGE = 'Autostart is only available in the desktop runtime.';

/** Whether the app starts (hidden, in the tray) when the user logs in. Always false in a browser. */
export async function isAutostartEnabled(): Promise<boolean> {
  if (!isDesktopShell()) return false;
  return (await platform.invoke<unknown>('autostart:is_enabled')) === true;
}

/** Turns start at login on or off; rejects outside the desktop shell and on any shell failure. */
export async function setAutostartEnabled(enabled: boolean): Promise<void> {
  if (!isDesktopShell()) throw new Error(AUTOSTART_UNAVAILABLE_MESSAGE);
  await platform.invoke(enabled ? 'autostart:enable' : 'autostart:disable');
}
