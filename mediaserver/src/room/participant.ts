import {
  AddTrackRequest,
  ConnectionQuality,
  ConnectionQualityInfo,
  ConnectionQualityUpdate,
  DisconnectReason,
  LeaveRequest,
  LeaveRequest_Action,
  MediaSectionsRequirement,
  MuteTrackRequest,
  ParticipantInfo,
  ParticipantInfo_Kind,
  ParticipantInfo_State,
  ParticipantPermission,
  ParticipantUpdate,
  Pong,
  SessionDescription,
  SignalRequest,
  SignalResponse,
  SignalTarget,
  SpeakerInfo,
  SpeakersChanged,
  TrackInfo,
  TrackPublishedResponse,
  TrackSource,
  TrackType,
  TrackUnpublishedResponse,
  TrickleRequest,
} from '@livekit/protocol';
import { randomBytes } from 'node:crypto';
import { MediaStream, RtpPacket, type MediaStreamTrack, type RTCPeerConnection, type RTCRtpTransceiver } from 'werift';
import type { WebSocket } from 'ws';
import { AUDIO_LEVEL_URI, createLoopbackPeer, extensionId } from '../rtc/peer.js';
import { isLoopbackCandidate, repairAnswer } from '../rtc/sdp.js';
import { maySendSource, type RoomGrant } from './grants.js';
import { parseAudioLevel, SpeakingLevels } from './speakers.js';

export const newSid = (prefix: string) => `${prefix}_${randomBytes(9).toString('base64url')}`;

/** A track this participant sends to the room. */
export interface PublishedTrack {
  info: TrackInfo;
  cid: string;
  levels: SpeakingLevels;
  /** Forwards one received packet to every subscriber. */
  subscribers: Set<DownTrack>;
  receiving?: MediaStreamTrack;
}

/** One published track on its way to one subscriber. */
export interface DownTrack {
  publisherSid: string;
  track: PublishedTrack;
  transceiver?: RTCRtpTransceiver;
  closed: boolean;
}

/** What a participant needs from its room. */
export interface RoomLink {
  readonly sid: string;
  others(of: ParticipantSession): ParticipantSession[];
  participantChanged(participant: ParticipantSession): void;
  trackPublished(participant: ParticipantSession, track: PublishedTrack): void;
  trackUnpublished(participant: ParticipantSession, track: PublishedTrack): void;
  left(participant: ParticipantSession): void;
  log(line: string): void;
}

/**
 * One connected client: its signal socket, its single peer connection (it sends its own tracks
 * and receives everyone else's on the same connection) and the tracks it publishes.
 */
export class ParticipantSession {
  readonly sid = newSid('PA');
  readonly joinedAtMs = Date.now();
  readonly published = new Map<string, PublishedTrack>();
  private readonly pendingTracks = new Map<string, TrackInfo>();
  private readonly downTracks = new Map<string, DownTrack>();
  /** Transceivers that have carried a forwarded track once; never reused for another one. */
  private readonly spentTransceivers = new Set<RTCRtpTransceiver>();
  private readonly pc: RTCPeerConnection = createLoopbackPeer();
  private version = 1;
  private negotiation: Promise<void> = Promise.resolve();
  private sectionsRequested = false;
  private closed = false;
  /** Ended on the client's leave request, or replaced by a newer connection of the same identity. */
  private cleanEnd = false;

  constructor(
    readonly grant: RoomGrant,
    private readonly socket: WebSocket,
    private readonly room: RoomLink,
  ) {
    this.pc.onIceCandidate.subscribe((candidate) => {
      if (!candidate || !isLoopbackCandidate(candidate.candidate)) return;
      this.send({
        case: 'trickle',
        value: new TrickleRequest({
          candidateInit: JSON.stringify(candidate.toJSON()),
          target: SignalTarget.PUBLISHER,
        }),
      });
    });
    this.pc.ontrack = ({ track, transceiver }) => this.onRemoteTrack(track, transceiver);
    this.pc.connectionStateChange.subscribe((state) => {
      if (state === 'failed') this.close(DisconnectReason.CONNECTION_TIMEOUT);
    });
  }

  get identity() {
    return this.grant.identity;
  }

  info(state = ParticipantInfo_State.ACTIVE): ParticipantInfo {
    return new ParticipantInfo({
      sid: this.sid,
      identity: this.grant.identity,
      name: this.grant.name,
      metadata: this.grant.metadata,
      state,
      tracks: [...this.published.values()].map((t) => t.info),
      joinedAt: BigInt(Math.floor(this.joinedAtMs / 1000)),
      joinedAtMs: BigInt(this.joinedAtMs),
      version: this.version,
      permission: new ParticipantPermission({
        canPublish: this.grant.canPublish,
        canSubscribe: this.grant.canSubscribe,
        canPublishData: this.grant.canPublishData,
        canPublishSources: this.grant.canPublishSources,
      }),
      isPublisher: this.published.size > 0,
      kind: ParticipantInfo_Kind.STANDARD,
    });
  }

  private bumpVersion() {
    this.version += 1;
  }

  send(message: SignalResponse['message']): void {
    if (this.closed || this.socket.readyState !== this.socket.OPEN) return;
    this.socket.send(new SignalResponse({ message }).toBinary());
  }

  sendParticipants(participants: ParticipantInfo[]): void {
    if (participants.length) this.send({ case: 'update', value: new ParticipantUpdate({ participants }) });
  }

  sendSpeakers(changes: { sid: string; level: number; active: boolean }[]): void {
    this.send({
      case: 'speakersChanged',
      value: new SpeakersChanged({ speakers: changes.map((c) => new SpeakerInfo(c)) }),
    });
  }

  /** Every participant is on this machine's loopback: the quality is always excellent. */
  sendQuality(sids: string[]): void {
    this.send({
      case: 'connectionQuality',
      value: new ConnectionQualityUpdate({
        updates: sids.map(
          (participantSid) =>
            new ConnectionQualityInfo({ participantSid, quality: ConnectionQuality.EXCELLENT, score: 5 }),
        ),
      }),
    });
  }

  receive(request: SignalRequest): void {
    const message = request.message;
    switch (message.case) {
      case 'offer':
        this.queueOffer(message.value);
        return;
      case 'trickle':
        void this.addCandidate(message.value);
        return;
      case 'addTrack':
        this.addTrack(message.value);
        return;
      case 'mute':
        this.mute(message.value);
        return;
      case 'ping':
        this.send({ case: 'pong', value: BigInt(Date.now()) });
        return;
      case 'pingReq':
        this.send({
          case: 'pongResp',
          value: new Pong({ lastPingTimestamp: message.value.timestamp, timestamp: BigInt(Date.now()) }),
        });
        return;
      case 'leave':
        this.cleanEnd = true;
        this.close(DisconnectReason.CLIENT_INITIATED, false);
        return;
      default:
        // Subscription, quality and metadata requests change nothing on a loopback audio room.
        return;
    }
  }

  /** Offers are answered one at a time, in arrival order. */
  queueOffer(offer: SessionDescription): void {
    this.negotiation = this.negotiation
      .then(() => this.answer(offer))
      .catch((error) =>
        this.room.log(`[media] ${this.identity}: negotiation failed: ${(error as Error).stack ?? error}`),
      );
  }

  private async answer(offer: SessionDescription): Promise<void> {
    if (this.closed) return;
    await this.pc.setRemoteDescription({ type: 'offer', sdp: offer.sdp });
    this.sectionsRequested = false;
    this.dropStoppedPublications();
    this.assignDownTracks();
    const answer = await this.pc.createAnswer();
    await this.pc.setLocalDescription(answer);
    const sdp = repairAnswer(this.pc.localDescription!.sdp, offer.sdp);
    const midToTrackId: Record<string, string> = {};
    for (const down of this.downTracks.values()) {
      if (down.transceiver?.mid) midToTrackId[down.transceiver.mid] = down.track.info.sid;
    }
    this.send({ case: 'answer', value: new SessionDescription({ type: 'answer', sdp, id: offer.id, midToTrackId }) });
    this.requestSectionsIfNeeded();
  }

  private async addCandidate(trickle: TrickleRequest): Promise<void> {
    if (trickle.target !== SignalTarget.PUBLISHER || this.closed) return;
    try {
      const init = JSON.parse(trickle.candidateInit) as { candidate?: string; sdpMid?: string; sdpMLineIndex?: number };
      // Only loopback candidates are tried: media never leaves this machine.
      if (!init.candidate || !isLoopbackCandidate(init.candidate)) return;
      await this.negotiation;
      await this.pc.addIceCandidate(init as never);
    } catch (error) {
      this.room.log(`[media] ${this.identity}: candidate ignored: ${(error as Error).message}`);
    }
  }

  private addTrack(request: AddTrackRequest): void {
    if (request.type !== TrackType.AUDIO && request.type !== TrackType.VIDEO) return;
    const source =
      request.source === TrackSource.UNKNOWN
        ? request.type === TrackType.AUDIO
          ? TrackSource.MICROPHONE
          : TrackSource.CAMERA
        : request.source;
    if (!maySendSource(this.grant, source)) {
      this.room.log(`[media] ${this.identity}: refused to publish source ${TrackSource[source]}`);
      return;
    }
    const info = new TrackInfo({
      sid: newSid('TR'),
      type: request.type,
      name: request.name,
      muted: request.muted,
      source,
      width: request.width,
      height: request.height,
      mimeType: request.type === TrackType.AUDIO ? 'audio/opus' : 'video/VP8',
      disableDtx: request.disableDtx,
      stereo: request.stereo,
      stream: request.stream,
      audioFeatures: request.audioFeatures,
    });
    this.pendingTracks.set(request.cid, info);
    this.send({ case: 'trackPublished', value: new TrackPublishedResponse({ cid: request.cid, track: info }) });
  }

  private mute(request: MuteTrackRequest): void {
    const track =
      this.published.get(request.sid) ?? [...this.pendingTracks.values()].find((t) => t.sid === request.sid);
    const info = 'info' in (track ?? {}) ? (track as PublishedTrack).info : (track as TrackInfo | undefined);
    if (!info || info.muted === request.muted) return;
    info.muted = request.muted;
    this.bumpVersion();
    this.room.participantChanged(this);
  }

  /** A sending section of the client's offer became a track: the publication it announced. */
  private onRemoteTrack(track: MediaStreamTrack, transceiver: RTCRtpTransceiver): void {
    const cid = transceiver.receiver.remoteTrackId ?? track.id;
    // Renegotiations report the same track again; it is published once.
    if ([...this.published.values()].some((p) => p.receiving === track)) return;
    const info = cid ? this.pendingTracks.get(cid) : undefined;
    if (!cid || !info) return;
    this.pendingTracks.delete(cid);
    info.mid = transceiver.mid ?? '';
    const publication: PublishedTrack = {
      info,
      cid,
      levels: new SpeakingLevels(),
      subscribers: new Set(),
      receiving: track,
    };
    this.published.set(info.sid, publication);
    const levelId = extensionId(transceiver, AUDIO_LEVEL_URI);
    track.onReceiveRtp.subscribe((rtp) => {
      if (levelId !== undefined && !publication.info.muted) {
        const extension = rtp.header.extensions.find((e) => e.id === levelId);
        const level = extension ? parseAudioLevel(extension.payload) : null;
        if (level !== null) publication.levels.add(level, Date.now());
      }
      for (const down of publication.subscribers) forward(down, rtp);
    });
    this.bumpVersion();
    this.room.trackPublished(this, publication);
  }

  /** Publications whose section the client stopped sending on are withdrawn. */
  private dropStoppedPublications(): void {
    for (const publication of [...this.published.values()]) {
      const transceiver = this.pc.getTransceivers().find((t) => t.receiver.track === publication.receiving);
      const stillSending =
        transceiver && !transceiver.stopped && ['recvonly', 'sendrecv'].includes(transceiver.offerDirection ?? '');
      if (stillSending) continue;
      this.published.delete(publication.info.sid);
      this.bumpVersion();
      this.send({ case: 'trackUnpublished', value: new TrackUnpublishedResponse({ trackSid: publication.info.sid }) });
      this.room.trackUnpublished(this, publication);
    }
  }

  subscribe(publisher: ParticipantSession, track: PublishedTrack): void {
    if (!this.grant.canSubscribe || this.closed || this.downTracks.has(track.info.sid)) return;
    const down: DownTrack = { publisherSid: publisher.sid, track, closed: false };
    this.downTracks.set(track.info.sid, down);
    this.requestSectionsIfNeeded();
  }

  unsubscribe(track: PublishedTrack): void {
    const down = this.downTracks.get(track.info.sid);
    if (!down) return;
    down.closed = true;
    track.subscribers.delete(down);
    this.downTracks.delete(track.info.sid);
    down.transceiver?.setDirection('inactive');
  }

  /**
   * Gives every waiting forwarded track a fresh receiving section of the client's current offer.
   * A section is used for one track only: a later track gets a new one, so a receiver never
   * switches from one sender's stream to another's.
   */
  private assignDownTracks(): void {
    for (const down of this.downTracks.values()) {
      if (down.transceiver) continue;
      const kind = down.track.info.type === TrackType.AUDIO ? 'audio' : 'video';
      const free = this.pc
        .getTransceivers()
        .find(
          (t) =>
            t.kind === kind &&
            !t.stopped &&
            !this.spentTransceivers.has(t) &&
            t.mid !== null &&
            ['sendonly', 'sendrecv'].includes(t.offerDirection ?? ''),
        );
      if (!free) continue;
      this.spentTransceivers.add(free);
      free.setDirection('sendonly');
      free.sender.setStreams([new MediaStream({ id: `${down.publisherSid}|${down.track.info.sid}`, tracks: [] })]);
      // The track id in the answer is the publication id the client knows the track by.
      (free.sender as { trackId: string }).trackId = down.track.info.sid;
      down.transceiver = free;
      down.track.subscribers.add(down);
    }
    // Never let the stack recycle an inactive transceiver for a new remote section: that would
    // move mids between sections.
    for (const transceiver of this.pc.getTransceivers()) transceiver.usedForSender = true;
  }

  /** Asks the client for a new offer with as many new receiving sections as tracks wait. */
  private requestSectionsIfNeeded(): void {
    if (this.sectionsRequested || this.closed) return;
    const waiting = [...this.downTracks.values()].filter((d) => !d.transceiver);
    const numAudios = waiting.filter((d) => d.track.info.type === TrackType.AUDIO).length;
    const numVideos = waiting.length - numAudios;
    if (!waiting.length) return;
    this.sectionsRequested = true;
    this.send({ case: 'mediaSectionsRequirement', value: new MediaSectionsRequirement({ numAudios, numVideos }) });
  }

  /** Ends the session: tells the client (unless it asked to leave) and frees the connection. */
  close(reason: DisconnectReason, notify = true): void {
    if (this.closed) return;
    if (notify) {
      this.send({
        case: 'leave',
        value: new LeaveRequest({ canReconnect: false, reason, action: LeaveRequest_Action.DISCONNECT }),
      });
    }
    this.closed = true;
    if (reason === DisconnectReason.DUPLICATE_IDENTITY) this.cleanEnd = true;
    this.bumpVersion();
    for (const down of this.downTracks.values()) {
      down.closed = true;
      down.track.subscribers.delete(down);
    }
    this.downTracks.clear();
    this.room.left(this);
    this.socket.close();
    void this.pc.close().catch(() => {});
  }

  get isClosed() {
    return this.closed;
  }

  /** False when the connection was lost: the client may still come back. */
  get endedCleanly() {
    return this.cleanEnd;
  }
}

/**
 * Sends a copy of a publisher's packet on a subscriber's section. The publisher's header
 * extensions are dropped: their ids belong to the publisher's negotiation, not the subscriber's.
 */
function forward(down: DownTrack, rtp: RtpPacket): void {
  if (down.closed || !down.transceiver) return;
  const copy = RtpPacket.deSerialize(rtp.serialize());
  copy.header.extensions = [];
  copy.header.extension = false;
  void down.transceiver.sender.sendRtp(copy).catch(() => {});
}
