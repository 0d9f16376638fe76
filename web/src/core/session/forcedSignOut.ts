import { reloadPage } from './pageReload';
import { clearSession } from './sessionPersistence';
import { noteSessionEnded } from './sessionEndNotice';
import { sessionEnding } from './sessionEvents';

let signingOut: Promise<void> | null = null;

/**
 * The sign-out for a session the service no longer accepts (a failed refresh after a 401, or
 * access withdrawn platform-wide): announce the end (the hub stops), forget the session and reload
 * to a clean page.
 * Many failing requests may ask at once; the page reloads once. `sessionEnded`: the service refused
 * the session, and the login screen says so after the reload.
 */
export function forceSignOut({ sessionEnded = false }: { sessionEnded?: boolean } = {}): Promise<void> {
  if (sessionEnded) noteSessionEnded();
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
