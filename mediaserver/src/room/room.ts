import {
  DisconnectReason,
  JoinResponse,
  ParticipantInfo_State,
  Room as RoomInfo,
  ServerInfo,
  ServerInfo_Edition,
  type SessionDescription,
} from '@livekit/protocol';
import type { WebSocket } from 'ws';
import type { DepartureKind } from './departures.js';
import type { RoomGrant } from './grants.js';
import { newSid, ParticipantSession, type PublishedTrack, type RoomLink } from './participant.js';
import { speakerChanges } from './speakers.js';

export const SERVER_VERSION = '1.9.0';
/**
 * The protocol level we speak. From 18 on clients expect pre-negotiated data channels on the
 * single peer connection, which this server does not create.
 */
export const SERVER_PROTOCOL = 16;
const PING_INTERVAL_S = 5;
const PING_TIMEOUT_S = 15;
const SPEAKER_TICK_MS = 200;

/** What the server learns from a room about its participants and its end. */
export interface RoomEvents {
  /** A connection joined; called before any session it replaces is closed. */
  arrived(room: MediaRoom, participant: ParticipantSession): void;
  departed(room: MediaRoom, participant: ParticipantSession, kind: DepartureKind): void;
  /** The last participant left: the room is closed. */
  empty(room: MediaRoom): void;
}

/** One voice room: its participants, the tracks they forward to each other, who speaks. */
export class MediaRoom implements RoomLink {
  readonly sid = newSid('RM');
  private readonly createdAtMs = Date.now();
  private readonly participants = new Map<string, ParticipantSession>();
  private speakers = new Map<string, number>();
  private readonly speakerTimer: NodeJS.Timeout;
  private closed = false;

  constructor(
    readonly name: string,
    private readonly events: RoomEvents,
    readonly log: (line: string) => void,
  ) {
    this.speakerTimer = setInterval(() => this.updateSpeakers(), SPEAKER_TICK_MS);
  }

  get size() {
    return this.participants.size;
  }

  identities(): string[] {
    return [...this.participants.keys()];
  }

  join(grant: RoomGrant, socket: WebSocket, publisherOffer?: SessionDescription): ParticipantSession {
    const previous = this.participants.get(grant.identity);
    const session = new ParticipantSession(grant, socket, this);
    // The same user joining again (another window, a reload) replaces the older session; the new
    // one takes its place first, so the room does not count as empty in between.
    this.participants.set(grant.identity, session);
    this.events.arrived(this, session);
    previous?.close(DisconnectReason.DUPLICATE_IDENTITY);
    const others = this.others(session);
    session.send({ case: 'join', value: this.joinResponse(session, others) });
    for (const other of others) other.sendParticipants([session.info()]);
    for (const other of others) for (const track of other.published.values()) session.subscribe(other, track);
    if (publisherOffer) session.queueOffer(publisherOffer);
    const everyone = [session, ...others];
    for (const p of everyone) p.sendQuality(everyone.map((q) => q.sid));
    if (this.speakers.size)
      session.sendSpeakers([...this.speakers].map(([sid, level]) => ({ sid, level, active: true })));
    return session;
  }

  info(): RoomInfo {
    const open = [...this.participants.values()].filter((p) => !p.isClosed);
    return new RoomInfo({
      sid: this.sid,
      name: this.name,
      creationTime: BigInt(Math.floor(this.createdAtMs / 1000)),
      creationTimeMs: BigInt(this.createdAtMs),
      numParticipants: open.length,
      numPublishers: open.filter((p) => p.published.size > 0).length,
      emptyTimeout: 0,
    });
  }

  private joinResponse(session: ParticipantSession, others: ParticipantSession[]): JoinResponse {
    return new JoinResponse({
      room: this.info(),
      participant: session.info(),
      otherParticipants: others.map((o) => o.info()),
      serverVersion: SERVER_VERSION,
      serverInfo: new ServerInfo({
        edition: ServerInfo_Edition.Standard,
        version: SERVER_VERSION,
        protocol: SERVER_PROTOCOL,
        nodeId: 'local',
      }),
      subscriberPrimary: false,
      pingInterval: PING_INTERVAL_S,
      pingTimeout: PING_TIMEOUT_S,
      iceServers: [],
    });
  }

  others(of: ParticipantSession): ParticipantSession[] {
    return [...this.participants.values()].filter((p) => p !== of && !p.isClosed);
  }

  participantChanged(participant: ParticipantSession): void {
    for (const other of this.others(participant)) other.sendParticipants([participant.info()]);
  }

  trackPublished(participant: ParticipantSession, track: PublishedTrack): void {
    this.participantChanged(participant);
    for (const other of this.others(participant)) other.subscribe(participant, track);
  }

  trackUnpublished(participant: ParticipantSession, track: PublishedTrack): void {
    for (const other of this.others(participant)) other.unsubscribe(track);
    this.participantChanged(participant);
  }

  left(participant: ParticipantSession): void {
    if (this.participants.get(participant.identity) === participant) this.participants.delete(participant.identity);
    this.events.departed(this, participant, participant.endedCleanly ? 'left' : 'lost');
    const gone = participant.info(ParticipantInfo_State.DISCONNECTED);
    for (const other of this.others(participant)) {
      for (const track of participant.published.values()) other.unsubscribe(track);
      if (other.identity === participant.identity) continue;
      other.sendParticipants([gone]);
    }
    if (this.participants.size === 0) this.close();
  }

  private updateSpeakers(): void {
    const now = Date.now();
    const current = new Map<string, number>();
    for (const p of this.participants.values()) {
      let loudest: number | null = null;
      for (const track of p.published.values()) {
        const level = track.info.muted ? null : track.levels.activeLevel(now);
        if (level !== null && (loudest === null || level > loudest)) loudest = level;
      }
      if (loudest !== null) current.set(p.sid, loudest);
    }
    const changes = speakerChanges(this.speakers, current);
    this.speakers = current;
    if (changes.length) for (const p of this.participants.values()) p.sendSpeakers(changes);
  }

  close(): void {
    if (this.closed) return;
    this.closed = true;
    clearInterval(this.speakerTimer);
    for (const p of [...this.participants.values()]) p.close(DisconnectReason.SERVER_SHUTDOWN);
    this.events.empty(this);
  }
}
