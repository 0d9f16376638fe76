/**
 * The note that the service ended the session (a refused token refresh). The sign-out reloads the
 * page, so the note lives in session storage until the next sign-in; the login screen shows it.
 */
const NOTICE_KEY = 'korvath.session.ended';

function storage(): Storage | null {
  try {
    return window.sessionStorage;
  } catch {
    return null;
  }
}

export function noteSessionEnded(): void {
  try {
    storage()?.setItem(NOTICE_KEY, '1');
  } catch {
    // Without session storage the login screen simply shows no notice.
  }
}

export function sessionEndedByService(): boolean {
  try {
    return storage()?.getItem(NOTICE_KEY) === '1';
  } catch {
    return false;
  }
}

export function forgetSessionEnded(): void {
  try {
    storage()?.removeItem(NOTICE_KEY);
  } catch {
    // Nothing stored.
  }
}
