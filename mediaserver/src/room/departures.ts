import { ParticipantInfo_State, type ParticipantInfo, type Room as RoomInfo } from '@livekit/protocol';

/** How a connection ended: on the client's own leave request, or by losing its signalling. */
export type DepartureKind = 'left' | 'lost';

/** What the outside world hears about identities coming into and really leaving a room. */
export interface PresenceEvents {
  joined(room: RoomInfo, participant: ParticipantInfo): void;
  left(room: RoomInfo, participant: ParticipantInfo): void;
}

/** Timer functions, injectable so the waiting can be tested without waiting. */
export interface Timers {
  set(callback: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

const realTimers: Timers = {
  set: (callback, ms) => setTimeout(callback, ms),
  clear: (handle) => clearTimeout(handle as NodeJS.Timeout),
};

export const DEFAULT_DEPARTURE_TIMEOUT_MS = 20_000;

/** One identity's stay in one room, over however many connections it used. */
interface Presence {
  room: RoomInfo;
  /** Connections (participant sids) open now. */
  live: Set<string>;
  /** Connections lost without a leave, each with the timer that makes the loss final. */
  lingering: Map<string, unknown>;
  /** The most recently joined connection: the stay counts from the other side as lasting until it ends. */
  newest: ParticipantInfo;
}

/**
 * Decides when an identity has really left a room. A leave request ends a connection at once; a
 * lost connection (app killed, machine asleep, page reloading) ends only when the timeout passes
 * without the same identity connecting to the same room again. The identity has left when its
 * last connection has ended.
 */
export class DepartureTracker {
  private readonly presences = new Map<string, Presence>();

  constructor(
    private readonly timeoutMs: number,
    private readonly events: PresenceEvents,
    private readonly timers: Timers = realTimers,
  ) {}

  arrived(room: RoomInfo, participant: ParticipantInfo): void {
    const key = presenceKey(room.name, participant.identity);
    let presence = this.presences.get(key);
    if (!presence) {
      presence = { room, live: new Set(), lingering: new Map(), newest: participant };
      this.presences.set(key, presence);
      this.events.joined(room, participant);
    }
    // Coming back within the timeout: the lost connections no longer end the stay.
    for (const timer of presence.lingering.values()) this.timers.clear(timer);
    presence.lingering.clear();
    presence.live.add(participant.sid);
    presence.room = room;
    if (participant.joinedAtMs >= presence.newest.joinedAtMs) presence.newest = participant;
  }

  departed(roomName: string, participant: ParticipantInfo, kind: DepartureKind): void {
    const key = presenceKey(roomName, participant.identity);
    const presence = this.presences.get(key);
    if (!presence?.live.delete(participant.sid)) return;
    if (presence.newest.sid === participant.sid) presence.newest = participant;
    if (kind === 'left') {
      this.settle(key, presence);
      return;
    }
    const timer = this.timers.set(() => {
      presence.lingering.delete(participant.sid);
      this.settle(key, presence);
    }, this.timeoutMs);
    presence.lingering.set(participant.sid, timer);
  }

  /** Forgets everything without telling anyone (shutting down). */
  dispose(): void {
    for (const presence of this.presences.values())
      for (const timer of presence.lingering.values()) this.timers.clear(timer);
    this.presences.clear();
  }

  private settle(key: string, presence: Presence): void {
    if (presence.live.size > 0 || presence.lingering.size > 0) return;
    this.presences.delete(key);
    const gone = presence.newest.clone();
    gone.state = ParticipantInfo_State.DISCONNECTED;
    this.events.left(presence.room, gone);
  }
}

const presenceKey = (room: string, identity: string) => JSON.stringify([room, identity]);
