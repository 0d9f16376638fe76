/** One occupant row as clients show it. */
export interface VoiceOccupant {
  userId: string;
  displayName: string;
  avatarUrl: string | null;
}

export type VoiceScope = 'channel' | 'conversation';

export interface VoiceRoomKey {
  scope: VoiceScope;
  id: string;
}

const keyOf = (room: VoiceRoomKey) => `${room.scope}:${room.id}`;

/** One user's current stay in a room. */
interface Stay {
  occupant: VoiceOccupant;
  /** When this stay began (the latest join), in ms since the epoch. */
  sinceMs: number;
}

/**
 * Who is in which voice room. A user is in at most one room at a time, across channels and
 * conversations; joining another room moves them. Kept in memory: rooms empty on restart,
 * like the media server's own rooms.
 */
export class VoiceRooms {
  private readonly rooms = new Map<string, Map<string, Stay>>();
  private readonly roomOfUser = new Map<string, VoiceRoomKey>();
  /** User → the room whose stay the media server ended (not the user): a reconnect may resume it. */
  private readonly endedByMedia = new Map<string, string>();

  occupants(room: VoiceRoomKey): VoiceOccupant[] {
    return [...(this.rooms.get(keyOf(room))?.values() ?? [])].map((stay) => stay.occupant);
  }

  roomOf(userId: string): VoiceRoomKey | undefined {
    return this.roomOfUser.get(userId);
  }

  /**
   * Adds the user to a room, or starts their stay there afresh when they join it again; returns
   * the room they were moved out of, if any.
   */
  join(room: VoiceRoomKey, occupant: VoiceOccupant, atMs = Date.now()): VoiceRoomKey | undefined {
    const previous = this.roomOfUser.get(occupant.userId);
    const moved = previous && keyOf(previous) !== keyOf(room) ? previous : undefined;
    if (moved) this.leave(moved, occupant.userId);
    let members = this.rooms.get(keyOf(room));
    if (!members) this.rooms.set(keyOf(room), (members = new Map()));
    members.set(occupant.userId, { occupant, sinceMs: atMs });
    this.endedByMedia.delete(occupant.userId);
    this.roomOfUser.set(occupant.userId, room);
    return moved;
  }

  /**
   * Removes the user from the room; false when they were not in it. With `joinedBy`, only a stay
   * that began no later than that moment ends: a departure seen for an older connection must not
   * end a stay the user started again since (a reload rejoins before the old connection is gone).
   */
  leave(room: VoiceRoomKey, userId: string, condition: { joinedBy?: number } = {}): boolean {
    const members = this.rooms.get(keyOf(room));
    const stay = members?.get(userId);
    if (!members || !stay) return false;
    if (condition.joinedBy !== undefined && stay.sinceMs > condition.joinedBy) return false;
    members.delete(userId);
    if (members.size === 0) this.rooms.delete(keyOf(room));
    const current = this.roomOfUser.get(userId);
    if (current && keyOf(current) === keyOf(room)) this.roomOfUser.delete(userId);
    return true;
  }

  /**
   * The media server saw the user's last connection to the room go: ends a stay that began no
   * later than that connection joined, and remembers it was not the user's own leave.
   */
  mediaDeparted(room: VoiceRoomKey, userId: string, joinedAtMs: number): boolean {
    if (!this.leave(room, userId, { joinedBy: joinedAtMs })) return false;
    this.endedByMedia.set(userId, keyOf(room));
    return true;
  }

  /** The user left on purpose: a later reconnect of an old media connection must not bring them back. */
  forgetMediaDeparture(userId: string): void {
    this.endedByMedia.delete(userId);
  }

  /**
   * Whether a media connection that appears in `room` resumes a stay the media server ended: the
   * user's network came back after the departure and the media library reconnected by itself.
   * True once; the caller then starts the stay again.
   */
  takeMediaReturn(room: VoiceRoomKey, userId: string): boolean {
    if (this.endedByMedia.get(userId) !== keyOf(room) || this.roomOfUser.has(userId)) return false;
    this.endedByMedia.delete(userId);
    return true;
  }

  /** Updates a user's name and avatar wherever they sit. */
  updateProfile(userId: string, displayName: string, avatarUrl: string | null): void {
    const room = this.roomOfUser.get(userId);
    const stay = room && this.rooms.get(keyOf(room))?.get(userId);
    if (stay) Object.assign(stay.occupant, { displayName, avatarUrl });
  }
}

/** The media server's room name for a voice room. */
export const mediaRoomName = (room: VoiceRoomKey) => `${room.scope}-${room.id}`;

/** The voice room a media room name stands for; undefined for a name this service never minted. */
export function voiceRoomOfMediaName(name: string): VoiceRoomKey | undefined {
  const match = /^(channel|conversation)-(.+)$/.exec(name);
  return match ? { scope: match[1] as VoiceScope, id: match[2]! } : undefined;
}
