import { plainHttp } from '../http/plainHttp';

/**
 * Tells the service to end the session of this refresh token, so the token stops working there
 * too. Best effort and not awaited: signing out never waits for the network or fails with it.
 */
export function endSessionOnService(refreshToken: string): void {
  plainHttp.post('/auth/logout', { token: refreshToken }).catch((error: unknown) => {
    console.warn('[session] the service could not be told about the sign-out', error);
  });
}
