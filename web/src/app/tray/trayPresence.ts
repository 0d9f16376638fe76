import type { PresencePreference } from '../../core/api/types';

/** Presence values on the tray bridge; the page's `invisible` travels as "offline". */
export const TRAY_PRESENCES = ['online', 'idle', 'dnd', 'offline'] as const;
export type TrayPresence = (typeof TRAY_PRESENCES)[number];

export type TrayCommand = { kind: 'logout' } | { kind: 'setPresence'; preference: PresencePreference };

/** The value the tray's check mark shows for a preference (none counts as online). */
export function toTrayPresence(preference: PresencePreference | null | undefined): TrayPresence {
  switch (preference) {
    case 'invisible':
      return 'offline';
    case 'idle':
    case 'dnd':
      return preference;
    default:
      return 'online';
  }
}

/** The page's preference for a tray choice. */
export function fromTrayPresence(presence: TrayPresence): PresencePreference {
  return presence === 'offline' ? 'invisible' : presence;
}

/** What a `korvath://tray-action` payload asks for; anything unexpected yields null. */
export function readTrayAction(payload: unknown): TrayCommand | null {
  if (payload === null || typeof payload !== 'object') return null;
  const { kind, presence } = payload as { kind?: unknown; presence?: unknown };
  if (kind === 'logout') return { kind: 'logout' };
  if (kind === 'setPresence' && (TRAY_PRESENCES as readonly unknown[]).includes(presence)) {
    return { kind: 'setPresence', preference: fromTrayPresence(presence as TrayPresence) };
  }
  return null;
}
