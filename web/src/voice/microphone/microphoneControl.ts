/**
 * The own microphone while a room is joined: open, process, publish, enable, release. Every
 * change of intent only requests a synchronisation; one coalescing loop brings the media server
 * in line with the latest intent.
 */
import { Track, createLocalAudioTrack, type LocalAudioTrack, type Room } from 'livekit-client';
import { t } from '../../core/i18n';
import { useCommunityStore } from '../../core/community/communityStore';
import { ownUserId } from '../../core/session/authStore';
import { toast } from '../../core/toasts/toastStore';
import { buildMicrophoneProcessingChain, needsProcessing, type ProcessingChain } from '../noise/processingChain';
import { markOwnRowSilent } from '../session/participantRows';
import { joinedServerId } from '../session/remoteAudio';
import { updateVoiceResumeIntent } from '../session/resumeRecord';
import { runtime } from '../session/runtime';
import { startSpeakingMonitor } from '../session/speakingMonitor';
import { useSettingsStore } from '../../core/settings/settingsStore';
import { useVoiceStore } from '../voiceStore';
import { desiredMicrophoneEnabled, pushToTalkStandby, type MicrophoneIntent } from './microphoneIntent';
import { setPushToTalkPressed } from './intentState';
export { resetMicrophoneIntent, restoreMicrophoneIntent } from './intentState';

const ACQUIRE_RETRY_MS = 150;
const delay = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const ownId = (room: Room | null) => room?.localParticipant.identity;

/**
 * The own member row of the joined channel's server says server-muted (never in a call). The user
 * is found by the signed-in id, not the room identity: that one is empty until the media
 * connection is up, and the join shows the server mute from its answer on.
 */
export function isServerMuted(): boolean {
  const serverId = joinedServerId();
  const me = ownUserId();
  if (!serverId || !me) return false;
  return useCommunityStore.getState().members[serverId]?.find((member) => member.userId === me)?.isMuted === true;
}

export function currentIntent(): MicrophoneIntent {
  return {
    deafened: useVoiceStore.getState().isDeafened,
    manualMute: runtime.manualMutePreference,
    serverMuted: isServerMuted(),
    mode: useSettingsStore.getState().voiceActivationMode,
    pushToTalkPressed: runtime.pushToTalkPressed,
  };
}

export async function acquireMicrophoneTrack(): Promise<LocalAudioTrack> {
  const settings = useSettingsStore.getState();
  const options = {
    autoGainControl: settings.autoGainControlEnabled,
    sampleRate: 48000,
    channelCount: 1,
    echoCancellation: settings.echoCancellationEnabled,
    noiseSuppression: false,
    voiceIsolation: false,
    ...(settings.micDeviceId ? { deviceId: settings.micDeviceId } : {}),
  };
  try {
    return await createLocalAudioTrack(options);
  } catch {
    // The device is often still held by the previous capture for a moment.
    await delay(ACQUIRE_RETRY_MS);
    return createLocalAudioTrack(options);
  }
}

/** Starts the own speaking monitor on the unprocessed track (what the user says, not what passes). */
export function startOwnSpeakingMonitor(room: Room): void {
  runtime.disposeSpeakingMonitor?.();
  runtime.disposeSpeakingMonitor = null;
  const media = runtime.currentLocalAudioTrack?.mediaStreamTrack;
  const me = room.localParticipant.identity;
  if (!media) return;
  runtime.disposeSpeakingMonitor = startSpeakingMonitor(media, {
    isMuted: () => useVoiceStore.getState().isMuted,
    setSpeaking: (isSpeaking) => useVoiceStore.getState().updateParticipant(me, { isSpeaking }),
  });
}

function stopMedia(
  track: MediaStreamTrack | null | undefined,
  keep: Array<MediaStreamTrack | null | undefined> = [],
): void {
  if (!track || keep.includes(track) || track.readyState === 'ended') return;
  track.stop();
}

/**
 * Publishes the local track through a fresh processing chain. A rebuild builds the new chain
 * beside the old one and swaps the published media track; the old chain goes only after the swap,
 * and on failure the old, still working chain stays on air.
 */
export async function publishMicrophonePipeline(room: Room): Promise<void> {
  const local = runtime.currentLocalAudioTrack;
  if (!local || runtime.currentRoom !== room) {
    runtime.pendingMicrophonePipelineRefresh = true;
    return;
  }
  const settings = useSettingsStore.getState();
  const noiseSuppression = settings.noiseSuppressionEnabled;
  const published = runtime.currentPublishedAudioTrack;
  const previousMedia = published?.mediaStreamTrack ?? null;
  const previousChain = runtime.currentProcessingChain;
  const previousProcessed = runtime.currentProcessedAudioTrack;
  const wasMuted = useVoiceStore.getState().isMuted;
  const raw = local.mediaStreamTrack;

  let chain: ProcessingChain | null = null;
  let processed: MediaStreamTrack | null = null;
  try {
    if (needsProcessing({ noiseSuppression, inputGain: settings.inputGain })) {
      chain = await buildMicrophoneProcessingChain(new MediaStream([raw]), {
        noiseSuppression,
        inputGain: settings.inputGain,
      });
      processed = chain?.stream.getAudioTracks()[0] ?? null;
      if (!processed) {
        chain?.destroy();
        chain = null;
      }
    }
    // The room may have gone while the chain was being built.
    if (runtime.currentRoom !== room || runtime.currentLocalAudioTrack !== local) throw new Error('room changed');
    const outgoing = processed ?? raw;
    if (published) {
      if (published.mediaStreamTrack !== outgoing) await published.replaceTrack(outgoing, true);
    } else {
      // Always a track of its own: swapping its media later must leave the capture track alone.
      const publication = await room.localParticipant.publishTrack(outgoing, {
        name: 'microphone',
        source: Track.Source.Microphone,
        dtx: false,
      });
      const publishedTrack = publication.track as LocalAudioTrack | undefined;
      if (!publishedTrack) throw new Error('the microphone publication has no track');
      runtime.currentPublishedAudioTrack = publishedTrack;
    }
    runtime.currentProcessedAudioTrack = processed;
    runtime.currentProcessingChain = chain;
    runtime.currentPublishedNoiseSuppressionPreference = noiseSuppression;
    if (wasMuted || !desiredMicrophoneEnabled(currentIntent())) {
      await room.localParticipant.setMicrophoneEnabled(false);
      runtime.currentAppliedMicrophoneEnabled = false;
    }
    if (previousChain !== chain) {
      stopMedia(previousProcessed, [processed, raw, outgoing]);
      previousChain?.destroy();
    }
  } catch (error) {
    // Put the previous pipeline back; the new one never went (or no longer is) on air.
    runtime.currentProcessedAudioTrack = previousProcessed;
    runtime.currentProcessingChain = previousChain;
    const current = runtime.currentPublishedAudioTrack;
    if (current && previousMedia && current.mediaStreamTrack !== previousMedia && current === published) {
      try {
        await current.replaceTrack(previousMedia, true);
        if (wasMuted) await room.localParticipant.setMicrophoneEnabled(false);
      } catch {
        // The room is going away.
      }
    }
    stopMedia(processed, [previousProcessed, raw, previousMedia]);
    if (chain !== previousChain) chain?.destroy();
    throw error;
  }
}

export function refreshMicrophonePipeline(): Promise<void> {
  const room = runtime.currentRoom;
  if (!room) return Promise.resolve();
  if (!useVoiceStore.getState().canPublishMicrophone) {
    runtime.pendingMicrophonePipelineRefresh = false;
    return Promise.resolve();
  }
  if (!runtime.currentLocalAudioTrack || !runtime.currentPublishedAudioTrack) {
    runtime.pendingMicrophonePipelineRefresh = true;
    return Promise.resolve();
  }
  const outOfDate = () =>
    runtime.currentPublishedNoiseSuppressionPreference !== useSettingsStore.getState().noiseSuppressionEnabled;
  if (!runtime.pendingMicrophonePipelineRefresh && !outOfDate()) return Promise.resolve();
  if (runtime.microphonePipelineRefreshPromise) {
    runtime.pendingMicrophonePipelineRefresh = true;
    return runtime.microphonePipelineRefreshPromise;
  }
  const run = (async () => {
    const startRoom = runtime.currentRoom;
    do {
      if (!runtime.currentRoom || runtime.currentRoom !== startRoom) return;
      runtime.pendingMicrophonePipelineRefresh = false;
      await publishMicrophonePipeline(runtime.currentRoom);
    } while (
      (runtime.pendingMicrophonePipelineRefresh || outOfDate()) &&
      runtime.currentLocalAudioTrack &&
      runtime.currentRoom === startRoom
    );
  })().finally(() => {
    if (runtime.microphonePipelineRefreshPromise === run) runtime.microphonePipelineRefreshPromise = null;
  });
  runtime.microphonePipelineRefreshPromise = run;
  return run;
}

/** Clears every track field first, then stops and unpublishes what they held. */
export async function disposeMicrophoneTracks(room: Room | null): Promise<void> {
  const local = runtime.currentLocalAudioTrack;
  const published = runtime.currentPublishedAudioTrack;
  const processed = runtime.currentProcessedAudioTrack;
  const chain = runtime.currentProcessingChain;
  runtime.currentLocalAudioTrack = null;
  runtime.currentPublishedAudioTrack = null;
  runtime.currentProcessedAudioTrack = null;
  runtime.currentProcessingChain = null;
  runtime.currentPublishedNoiseSuppressionPreference = null;
  runtime.pendingMicrophonePipelineRefresh = false;
  runtime.pendingMicrophoneEnabledSync = false;
  runtime.currentAppliedMicrophoneEnabled = null;
  const publishedMedia = published?.mediaStreamTrack;
  if (room && published) {
    try {
      await room.localParticipant.unpublishTrack(published, true);
    } catch {
      // The room may already be closed.
    }
  }
  stopMedia(publishedMedia);
  published?.stop();
  stopMedia(processed, [publishedMedia, local?.mediaStreamTrack]);
  chain?.destroy();
  if (local) {
    stopMedia(local.mediaStreamTrack);
    local.stop();
  }
}

async function recoverMicrophone(room: Room): Promise<boolean> {
  if (!useVoiceStore.getState().canPublishMicrophone || runtime.currentRoom !== room) return false;
  try {
    if (!runtime.currentLocalAudioTrack) {
      const track = await acquireMicrophoneTrack();
      if (runtime.currentRoom !== room || runtime.currentLocalAudioTrack) {
        track.stop();
      } else {
        runtime.currentLocalAudioTrack = track;
        startOwnSpeakingMonitor(room);
      }
    }
    if (!runtime.currentPublishedAudioTrack && runtime.currentRoom === room) await publishMicrophonePipeline(room);
  } catch (error) {
    console.warn('[voice] microphone recovery failed', error);
    runtime.disposeSpeakingMonitor?.();
    runtime.disposeSpeakingMonitor = null;
    await disposeMicrophoneTracks(room);
  }
  return runtime.currentPublishedAudioTrack !== null;
}

async function applyMicrophoneEnabled(room: Room, wanted: boolean): Promise<void> {
  const voice = useVoiceStore.getState();
  const me = ownId(room);
  if (!runtime.currentPublishedAudioTrack) {
    runtime.currentAppliedMicrophoneEnabled = false;
    voice.setMuted(true);
    markOwnRowSilent(me);
    return;
  }
  // A microphone found after all (plugged in, access granted) ends listening only.
  voice.setMicrophoneUnavailable(false);
  if (runtime.currentAppliedMicrophoneEnabled === wanted) return;
  await room.localParticipant.setMicrophoneEnabled(wanted);
  runtime.currentAppliedMicrophoneEnabled = wanted;
  voice.setMuted(!wanted);
  if (me) {
    const row = useVoiceStore.getState().participants.find((entry) => entry.userId === me);
    voice.updateParticipant(me, { isMuted: !wanted, isSpeaking: wanted ? (row?.isSpeaking ?? false) : false });
  }
}

export async function releaseMicrophone(room: Room): Promise<void> {
  if (runtime.currentLocalAudioTrack || runtime.currentPublishedAudioTrack) {
    try {
      await room.localParticipant.setMicrophoneEnabled(false);
    } catch {
      // Going anyway.
    }
    runtime.disposeSpeakingMonitor?.();
    runtime.disposeSpeakingMonitor = null;
    await disposeMicrophoneTracks(room);
  }
  runtime.currentAppliedMicrophoneEnabled = false;
  useVoiceStore.getState().setMuted(true);
  markOwnRowSilent(ownId(room));
}

export function syncMicrophoneEnabled(): Promise<void> {
  if (!runtime.currentRoom) return Promise.resolve();
  runtime.pendingMicrophoneEnabledSync = true;
  if (runtime.microphoneEnabledSyncPromise) return runtime.microphoneEnabledSyncPromise;
  const loop = (async () => {
    while (runtime.pendingMicrophoneEnabledSync) {
      runtime.pendingMicrophoneEnabledSync = false;
      const room = runtime.currentRoom;
      if (!room) return;
      const intent = currentIntent();
      const wanted = desiredMicrophoneEnabled(intent);
      if (!wanted && !pushToTalkStandby(intent)) {
        await releaseMicrophone(room);
        continue;
      }
      await recoverMicrophone(room);
      if (runtime.currentRoom === room) await applyMicrophoneEnabled(room, wanted);
    }
  })().finally(() => {
    if (runtime.microphoneEnabledSyncPromise === loop) runtime.microphoneEnabledSyncPromise = null;
  });
  runtime.microphoneEnabledSyncPromise = loop;
  return loop;
}

function rememberIntent(): void {
  updateVoiceResumeIntent(runtime.manualMutePreference, useVoiceStore.getState().isDeafened);
}

export async function toggleMute(): Promise<void> {
  if (!runtime.currentRoom) return;
  if (isServerMuted()) {
    toast.info(t('voice.service.serverMutedBlocked'));
    return;
  }
  if (!useVoiceStore.getState().canPublishMicrophone) {
    toast.info(t('voice.service.noSpeakPermission'));
    return;
  }
  runtime.manualMutePreference = !runtime.manualMutePreference;
  useVoiceStore.getState().setManualMutePreference(runtime.manualMutePreference);
  rememberIntent();
  await syncMicrophoneEnabled();
}

export async function setPushToTalkActive(held: boolean): Promise<void> {
  setPushToTalkPressed(held);
  if (runtime.currentRoom) await syncMicrophoneEnabled();
}

export async function syncServerVoiceMuteState(serverId: string, muted: boolean): Promise<void> {
  if (!runtime.currentRoom || joinedServerId() !== serverId) return;
  if (muted) {
    useVoiceStore.getState().setMuted(true);
    toast.info(t('voice.service.serverMutedStillListening'));
  }
  await syncMicrophoneEnabled();
}
