/**
 * What the session announces to the parts that depend on it, so it imports none of them.
 *
 *   sessionEnding  before a session is cleared: the voice room is left (unless the service ended the
 *                  session) and the hub stops. Listeners are awaited in turn.
 *   signedOut      after a sign-out cleared the session, before the views see it: client state returns
 *                  to its defaults. Listeners must be synchronous.
 *   sessionRenewed a token refresh asked for the hub to reconnect with the new token.
 */
import { createSignal } from '../signal';

export const sessionEnding = createSignal<{ forced: boolean }>('session ending');
export const signedOut = createSignal('signed out');
export const sessionRenewed = createSignal('session renewed');
