import { reloadPage } from './pageReload';
import { clearSession } from './sessionPersistence';
import { stopRealtime } from './sessionLinks';

let signingOut: Promise<void> | null = null;

/**
 * The sign-out for a session the service no longer accepts (a failed refresh after a 401, or
 * access withdrawn platform-wide): stop the hub, forget the session and reload to a clean page.
 * Many failing requests may ask at once; the page reloads once.
 */
export function forceSignOut(): Promise<void> {
  signingOut ??= (async () => {
    try {
      await stopRealtime();
    } catch (error) {
      console.warn('[session] hub stop before forced sign-out failed', error);
    }
    // A hung credential store must not keep the page from reloading.
    await Promise.race([clearSession(), new Promise((resolve) => setTimeout(resolve, 3000))]);
    reloadPage();
  })();
  return signingOut;
}

/** Test hook. */
export function resetForcedSignOutForTests(): void {
  signingOut = null;
}
