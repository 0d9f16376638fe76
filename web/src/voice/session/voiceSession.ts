/**
 * Joining and leaving voice rooms. Joins are serialised by a generation counter: each join or
 * leave starts a new generation, and a join that finds itself overtaken after any await cleans
 * up only what it created, never the session that replaced it.
 */
import { Room } from 'livekit-client';
import { conversationApi } from '../../core/api/conversationApi';
import { voiceApi } from '../../core/api/voiceApi';
import type { VoiceJoinAnswer } from '../../core/api/types';
import { t } from '../../core/i18n';
import { ownUserId } from '../../core/session/authStore';
import { toast } from '../../core/toasts/toastStore';
import {
  disposeMicrophoneTracks,
  isServerMuted,
  publishMicrophonePipeline,
  refreshMicrophonePipeline,
  resetMicrophoneIntent,
  restoreMicrophoneIntent,
  startOwnSpeakingMonitor,
  syncMicrophoneEnabled,
  acquireMicrophoneTrack,
} from '../microphone/microphoneControl';
import { useSettingsStore } from '../../core/settings/settingsStore';
import type { RoomTarget } from '../voiceTypes';
import { useVoiceStore } from '../voiceStore';
import { participantRow } from '../participantLists';
import { markOwnRowSilent, refreshParticipantFlags, rowFromParticipant } from './participantRows';
import { activeRoomTarget, isOnline, pendingLeaves } from './leaveQueue';
import { leaveOutcome, type PendingVoiceLeave } from './pendingLeaves';
import { joinedServerId, removeAllRemoteAudio } from './remoteAudio';
import { clearVoiceResume, writeVoiceResume } from './resumeRecord';
import { admitRemoteParticipant, bindParticipantEvents, bindRoomEvents, mapConnectionQuality } from './roomEvents';
import { playRoomSound } from './roomSounds';
import { runtime } from './runtime';

export interface JoinOptions {
  /**
   * A join the user did not start (a forced move, a new stage grant, the rejoin after a reload)
   * keeps the user's mute and deafen instead of starting unmuted.
   */
  carryIntent?: { manualMute: boolean; deafened: boolean };
}

let generation = 0;

/** Rooms whose media connection came up; one that drops before that failed to connect. */
const connectedRooms = new WeakSet<Room>();

const joinFailureKey = (target: RoomTarget) =>
  target.scope === 'channel' ? 'voice.service.channelJoinFailed' : 'voice.service.conversationJoinFailed';

/** getUserMedia's answers for "there is no microphone" and "the user or the system refused it". */
const NO_MICROPHONE_ERRORS = new Set([
  'NotFoundError',
  'DevicesNotFoundError',
  'OverconstrainedError',
  'NotAllowedError',
  'PermissionDeniedError',
  'SecurityError',
]);

function isMissingMicrophone(error: unknown): boolean {
  return error instanceof Error && NO_MICROPHONE_ERRORS.has(error.name);
}

function pendingLeaveFor(target: RoomTarget): PendingVoiceLeave | null {
  const userId = ownUserId();
  return userId ? { userId, ...target } : null;
}

/** The leave call; a failed one goes to the pending-leave queue. */
async function sendLeave(target: RoomTarget): Promise<void> {
  if (!isOnline()) {
    // No point waiting for a request that cannot leave the machine: straight to the queue.
    const leave = pendingLeaveFor(target);
    if (leave) pendingLeaves.enqueue(leave);
    return;
  }
  try {
    if (target.scope === 'channel') await voiceApi.leaveChannel(target.roomId);
    else await conversationApi.leaveVoice(target.roomId);
  } catch (error) {
    const status = (error as { response?: { status?: number } }).response?.status;
    if (leaveOutcome(status) === 'done') return;
    const leave = pendingLeaveFor(target);
    if (leave) pendingLeaves.enqueue(leave);
  }
}

/** Applies `outputDeviceId` to the room's audio output; failures are shown, the session goes on. */
export async function applyOutputDevice(room: Room, deviceId: string | null, logText: string): Promise<void> {
  try {
    await room.switchActiveDevice('audiooutput', deviceId ?? 'default');
  } catch (error) {
    console.warn(logText, error);
    toast.error(t('voice.service.outputDeviceFailed'));
  }
}

/**
 * Everything local about a session goes; nothing is sent to the chat service. The room is on its
 * way out, so the microphone is stopped without unpublishing first: on a dead or slow network that
 * round trip would keep the microphone open for as long as it takes to fail.
 */
async function tearDownLocal(room: Room | null): Promise<void> {
  runtime.disposeSpeakingMonitor?.();
  runtime.disposeSpeakingMonitor = null;
  removeAllRemoteAudio(room);
  await disposeMicrophoneTracks(null);
}

function handleLostConnection(room: Room): void {
  if (runtime.currentRoom !== room) return;
  generation += 1;
  runtime.currentRoom = null;
  // The others would see a ghost occupant until the service notices: say goodbye for real.
  const target = activeRoomTarget();
  const cameUp = connectedRooms.has(room);
  // A join still opening the microphone is over too: left in place, it would swallow a new click
  // on the room and make the queued leave for it look stale.
  runtime.connectingTo = null;
  void tearDownLocal(room);
  resetMicrophoneIntent();
  useVoiceStore.getState().resetConnection();
  // A room that never got its media connection was not lost: it could not be joined.
  toast.error(t(cameUp || !target ? 'voice.service.connectionLost' : joinFailureKey(target)));
  if (target) void sendLeave(target).then(() => pendingLeaves.flush());
}

async function openMicrophone(room: Room): Promise<void> {
  const me = room.localParticipant.identity;
  try {
    const track = await acquireMicrophoneTrack();
    if (runtime.currentRoom !== room) {
      track.stop();
      return;
    }
    runtime.currentLocalAudioTrack = track;
    await publishMicrophonePipeline(room);
    await refreshMicrophonePipeline();
    await syncMicrophoneEnabled();
    const participant = room.localParticipant;
    if (runtime.currentRoom === room) refreshParticipantFlags(participant);
    startOwnSpeakingMonitor(room);
  } catch (error) {
    console.warn('[voice] microphone publish skipped', error);
    runtime.disposeSpeakingMonitor?.();
    runtime.disposeSpeakingMonitor = null;
    await disposeMicrophoneTracks(room);
    if (runtime.currentRoom !== room) return;
    // Listening only: the controls show the microphone as unavailable, and the user is told once.
    useVoiceStore.getState().setMuted(true);
    useVoiceStore.getState().setMicrophoneUnavailable(true);
    markOwnRowSilent(me);
    toast.info(t(isMissingMicrophone(error) ? 'voice.service.noMicrophone' : 'voice.service.joinMicFailed'));
  }
}

async function joinVoiceRoom(
  target: RoomTarget,
  joinCall: () => Promise<VoiceJoinAnswer>,
  failureKey: string,
  options: JoinOptions,
): Promise<void> {
  const voice = useVoiceStore.getState();
  const here = activeRoomTarget();
  if (here && here.scope === target.scope && here.roomId === target.roomId) {
    if (runtime.connectingTo) return runtime.connectingTo.done;
    if (runtime.currentRoom) return;
  }
  const carried = options.carryIntent;
  if (runtime.currentRoom || voice.activeScope || runtime.connectingTo) await leaveVoiceRoom({ playSound: false });

  const mine = ++generation;
  let resolveDone: () => void = () => undefined;
  const done = new Promise<void>((resolve) => (resolveDone = resolve));
  const attempt = { ...target, done };
  runtime.connectingTo = attempt;
  try {
    await runJoin(target, joinCall, failureKey, carried, () => generation !== mine);
  } finally {
    // Every way out ends this join's record, unless a newer join or a leave has replaced it.
    if (runtime.connectingTo === attempt) {
      runtime.connectingTo = null;
      useVoiceStore.getState().setConnecting(false);
    }
    resolveDone();
  }
}

async function runJoin(
  target: RoomTarget,
  joinCall: () => Promise<VoiceJoinAnswer>,
  failureKey: string,
  carried: JoinOptions['carryIntent'],
  overtaken: () => boolean,
): Promise<void> {
  let room: Room | null = null;
  try {
    const leave = pendingLeaveFor(target);
    if (leave) pendingLeaves.forget(leave);
    useVoiceStore.getState().setConnecting(true);
    useVoiceStore.getState().setConnectionQuality('unknown');
    if (carried) restoreMicrophoneIntent(carried.manualMute, carried.deafened);

    const answer = await joinCall();
    if (overtaken()) throw new OvertakenError();
    const canPublishMicrophone = answer.canPublishMicrophone ?? true;
    const canShareScreen = answer.canShareScreen ?? target.scope === 'channel';

    room = new Room({ dynacast: true, webAudioMix: true });
    runtime.currentRoom = room;
    const store = useVoiceStore.getState();
    store.setRoom(room);
    store.setSessionPublishCapabilities(canPublishMicrophone, canShareScreen);
    if (target.scope === 'channel') store.setActiveChannel(target.roomId);
    else store.setActiveConversation(target.roomId);
    const serverMuted = target.scope === 'channel' && isServerMuted();
    store.setMuted(serverMuted || !canPublishMicrophone);
    const me = ownUserId();
    store.setParticipants(
      (answer.participants ?? []).map((user) => participantRow(user, { isMuted: serverMuted && user.userId === me })),
    );
    bindRoomEvents(room, handleLostConnection);

    await room.connect(answer.url, answer.token);
    connectedRooms.add(room);
    if (overtaken()) throw new OvertakenError();
    const outputDeviceId = useSettingsStore.getState().outputDeviceId;
    if (outputDeviceId) await applyOutputDevice(room, outputDeviceId, '[voice] output device apply failed');

    writeVoiceResume({
      ...target,
      serverId: target.scope === 'channel' ? joinedServerId() : null,
      manualMute: runtime.manualMutePreference,
      deafened: useVoiceStore.getState().isDeafened,
    });
    const local = room.localParticipant;
    useVoiceStore.getState().addParticipant(rowFromParticipant(local));
    bindParticipantEvents(local);
    refreshParticipantFlags(local);
    useVoiceStore.getState().setConnectionQuality(mapConnectionQuality(local.connectionQuality));
  } catch (error) {
    if (error instanceof OvertakenError || overtaken()) {
      // Someone else owns the session now: undo only this attempt.
      if (room) {
        if (runtime.currentRoom === room) runtime.currentRoom = null;
        void room.disconnect();
      }
      const now = activeRoomTarget();
      const sameRoom = now && now.scope === target.scope && now.roomId === target.roomId;
      if (!sameRoom) await sendLeave(target);
    } else {
      console.warn('[voice] join failed', error);
      runtime.currentRoom = null;
      await tearDownLocal(room);
      if (room) await room.disconnect().catch(() => undefined);
      resetMicrophoneIntent();
      await sendLeave(target);
      clearVoiceResume();
      toast.error(t(failureKey));
      useVoiceStore.getState().resetConnection();
    }
    return;
  }

  // Connected: the microphone and the others; failures here leave the join standing.
  const store = useVoiceStore.getState();
  if (store.canPublishMicrophone) {
    await openMicrophone(room);
  } else {
    store.setMuted(true);
    markOwnRowSilent(room.localParticipant.identity);
    toast.info(t('voice.service.joinNoSpeak'));
  }
  if (runtime.currentRoom === room) {
    for (const participant of room.remoteParticipants.values()) admitRemoteParticipant(participant);
    playRoomSound('join');
  }
}

class OvertakenError extends Error {
  constructor() {
    super('join overtaken');
  }
}

export function joinVoiceChannel(channelId: string, options: JoinOptions = {}): Promise<void> {
  return joinVoiceRoom(
    { scope: 'channel', roomId: channelId },
    () => voiceApi.joinChannel(channelId),
    'voice.service.channelJoinFailed',
    options,
  );
}

export function joinConversationVoice(conversationId: string, options: JoinOptions = {}): Promise<void> {
  return joinVoiceRoom(
    { scope: 'conversation', roomId: conversationId },
    () => conversationApi.joinVoice(conversationId),
    'voice.service.conversationJoinFailed',
    options,
  );
}

export async function leaveVoiceRoom({ playSound = true }: { playSound?: boolean } = {}): Promise<void> {
  const target = activeRoomTarget();
  // A join still in flight is overtaken by this leave and undoes itself.
  generation += 1;
  const wasConnecting = runtime.connectingTo !== null;
  runtime.connectingTo = null;
  const room = runtime.currentRoom;
  // Cleared first, so the room's handler does not take the disconnect below for a lost connection.
  runtime.currentRoom = null;
  if (room && playSound) playRoomSound('leave');
  await tearDownLocal(room);
  resetMicrophoneIntent();
  clearVoiceResume();
  // The user is out as far as this client goes; what follows only tells the others.
  useVoiceStore.getState().resetConnection();
  if (room) await room.disconnect().catch(() => undefined);
  if (target && !wasConnecting) await sendLeave(target);
  void pendingLeaves.flush();
}

export async function syncStageSpeakingRights(channelId: string): Promise<void> {
  const voice = useVoiceStore.getState();
  if (voice.activeScope !== 'channel' || voice.activeChannelId !== channelId) return;
  const carryIntent = { manualMute: runtime.manualMutePreference, deafened: voice.isDeafened };
  await leaveVoiceRoom({ playSound: false });
  await joinVoiceChannel(channelId, { carryIntent });
}

/** A moderator moved the user: the new room keeps the user's mute and deafen. */
export async function moveToVoiceChannel(channelId: string): Promise<void> {
  const carryIntent = { manualMute: runtime.manualMutePreference, deafened: useVoiceStore.getState().isDeafened };
  await joinVoiceChannel(channelId, { carryIntent });
}
