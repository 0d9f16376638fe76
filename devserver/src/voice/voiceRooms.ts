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

/**
 * Who is in which voice room. A user is in at most one room at a time, across channels and
 * conversations; joining another room moves them. Kept in memory: rooms empty on restart,
 * like the media server's own rooms.
 */
export class VoiceRooms {
  private readonly rooms = new Map<string, Map<string, VoiceOccupant>>();
  private readonly roomOfUser = new Map<string, VoiceRoomKey>();

  occupants(room: VoiceRoomKey): VoiceOccupant[] {
    return [...(this.rooms.get(keyOf(room))?.values() ?? [])];
  }

  roomOf(userId: string): VoiceRoomKey | undefined {
    return this.roomOfUser.get(userId);
  }

  /** Adds the user to a room; returns the room they were moved out of, if any. */
  join(room: VoiceRoomKey, occupant: VoiceOccupant): VoiceRoomKey | undefined {
    const previous = this.roomOfUser.get(occupant.userId);
    const moved = previous && keyOf(previous) !== keyOf(room) ? previous : undefined;
    if (moved) this.leave(moved, occupant.userId);
    let members = this.rooms.get(keyOf(room));
    if (!members) this.rooms.set(keyOf(room), (members = new Map()));
    members.set(occupant.userId, occupant);
    this.roomOfUser.set(occupant.userId, room);
    return moved;
  }

  /** Removes the user from the room; false when they were not in it. */
  leave(room: VoiceRoomKey, userId: string): boolean {
    const members = this.rooms.get(keyOf(room));
    if (!members?.delete(userId)) return false;
    if (members.size === 0) this.rooms.delete(keyOf(room));
    const current = this.roomOfUser.get(userId);
    if (current && keyOf(current) === keyOf(room)) this.roomOfUser.delete(userId);
    return true;
  }

  /** Updates a user's name and avatar wherever they sit. */
  updateProfile(userId: string, displayName: string, avatarUrl: string | null): void {
    const room = this.roomOfUser.get(userId);
    const row = room && this.rooms.get(keyOf(room))?.get(userId);
    if (row) Object.assign(row, { displayName, avatarUrl });
  }
}

/** The media server's room name for a voice room. */
export const mediaRoomName = (room: VoiceRoomKey) => `${room.scope}-${room.id}`;
