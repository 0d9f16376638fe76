import { useConnectionStore } from '../realtime/connectionStore';
import { useOwnUserId } from '../session/authStore';
import { usePresenceStore } from './presenceStore';
import { derivedStatus, receivedStatus } from './presenceRules';

/** The presence a row shows: the live own one for the user, the reported one for others. */
export function useMemberStatus(userId: string, reported: string): string {
  const ownId = useOwnUserId();
  const connection = useConnectionStore((s) => s.status);
  const preference = usePresenceStore((s) => s.preference);
  const isIdle = usePresenceStore((s) => s.isIdle);
  if (userId === ownId) return derivedStatus(connection, preference, isIdle);
  return receivedStatus(reported);
}
