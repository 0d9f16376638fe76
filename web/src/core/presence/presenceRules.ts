/**
 * The presence rules that do not depend on any store: which values exist, how a preference,
 * the connection and inactivity combine into what the user's own entries show, and how a
 * received status is read.
 */
import type { PresencePreference, PresenceStatus } from '../api/types';
import type { ConnectionStatus } from '../realtime/connectionStore';

export const PRESENCE_PREFERENCES: readonly PresencePreference[] = ['online', 'idle', 'dnd', 'invisible'];

/** Local storage key of the chosen preference; absent means automatic. */
export const PRESENCE_PREFERENCE_KEY = 'presencePreference';

/** What the user's own entries can show: a status, or `invisible` in the own dock. */
export type OwnStatus = PresenceStatus | 'invisible';

export function isPresencePreference(value: unknown): value is PresencePreference {
  return typeof value === 'string' && (PRESENCE_PREFERENCES as readonly string[]).includes(value);
}

/** The stored preference; anything but the four values reads as automatic (null). */
export function readStoredPreference(
  storage: Pick<Storage, 'getItem'> | undefined = safeLocalStorage(),
): PresencePreference | null {
  try {
    const value = storage?.getItem(PRESENCE_PREFERENCE_KEY);
    return isPresencePreference(value) ? value : null;
  } catch {
    return null;
  }
}

export function writeStoredPreference(
  preference: PresencePreference | null,
  storage: Pick<Storage, 'setItem' | 'removeItem'> | undefined = safeLocalStorage(),
): void {
  try {
    if (preference) storage?.setItem(PRESENCE_PREFERENCE_KEY, preference);
    else storage?.removeItem(PRESENCE_PREFERENCE_KEY);
  } catch {
    // Storage may be full or blocked; the preference still holds for this page's life.
  }
}

function safeLocalStorage(): Storage | undefined {
  try {
    return typeof localStorage === 'undefined' ? undefined : localStorage;
  } catch {
    return undefined;
  }
}

/**
 * While connected (or connecting) the chosen preference wins; without one, inactivity shows as
 * away. Without a connection nobody can see the user: offline.
 */
export function derivedStatus(
  connection: ConnectionStatus,
  preference: PresencePreference | null,
  isIdle: boolean,
): OwnStatus {
  if (connection !== 'connected' && connection !== 'connecting') return 'offline';
  if (preference) return preference;
  return isIdle ? 'idle' : 'online';
}

/** How others see an own status: `invisible` is offline to them. */
export function publicStatus(status: OwnStatus): PresenceStatus {
  return status === 'invisible' ? 'offline' : status;
}

/** A status received from the service; anything unknown counts as offline. */
export function receivedStatus(value: unknown): PresenceStatus {
  return value === 'online' || value === 'idle' || value === 'dnd' ? value : 'offline';
}

export interface PresenceLook {
  /** Dictionary key of the label. */
  labelKey: string;
  colour: string;
}

const LOOKS: Record<OwnStatus, PresenceLook> = {
  online: { labelKey: 'presence.online', colour: '#7bd3ff' },
  idle: { labelKey: 'presence.idle', colour: '#f6c760' },
  dnd: { labelKey: 'presence.dnd', colour: '#ff8f8f' },
  invisible: { labelKey: 'presence.invisible', colour: '#8e97ab' },
  offline: { labelKey: 'presence.offline', colour: '#8e97ab' },
};

/** Label and colour of a value; a value without its own look is shown as offline. */
export function presenceLook(value: unknown): PresenceLook {
  return typeof value === 'string' && Object.prototype.hasOwnProperty.call(LOOKS, value)
    ? LOOKS[value as OwnStatus]
    : LOOKS.offline;
}
