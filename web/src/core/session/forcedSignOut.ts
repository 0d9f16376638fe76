import { reloadPage } from './pageReload';
import { clearSession } from './sessionPersistence';
import { sessionEnding } from './sessionEvents';

let signingOut: Promise<void> | null = null;

/**
 * The sign-out for a session the service no longer accepts (a failed refresh after a 401, or
 * access withdrawn platform-wide): announce the end (the hub stops), forget the session and reload
 * to a clean page.
 * Many failing requests may ask at once; the page reloads once.
 */
export function forceSignOut(): Promise<void> {
  signingOut ??= (async () => {
    await sessionEnding.emit({ forced: true });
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
