import type { LocalAudioTrack, Room } from 'livekit-client';
import type { ProcessingChain } from '../noise/processingChain';
import type { RoomTarget } from '../voiceTypes';

/**
 * The live objects of the voice session, one record per window. Views never read it; they read
 * the voice store, which the service keeps in step.
 */
export interface VoiceRuntime {
  /** The join in progress, so a second request for the same room waits for it instead of racing. */
  connectingTo: (RoomTarget & { done: Promise<void> }) | null;
  /** The connected media-server room, or null. */
  currentRoom: Room | null;
  /** Stops the own speaking monitor, or null. */
  disposeSpeakingMonitor: (() => void) | null;
  /** The local track opened on the capture device (unprocessed). */
  currentLocalAudioTrack: LocalAudioTrack | null;
  /** The media track coming out of the processing chain; null when the raw track is published. */
  currentProcessedAudioTrack: MediaStreamTrack | null;
  /** The processing chain feeding the processed track. */
  currentProcessingChain: ProcessingChain | null;
  /** The published local audio track. */
  currentPublishedAudioTrack: LocalAudioTrack | null;
  /** The noise-suppression choice the published pipeline was built with; null when nothing is published. */
  currentPublishedNoiseSuppressionPreference: boolean | null;
  pendingMicrophonePipelineRefresh: boolean;
  microphonePipelineRefreshPromise: Promise<void> | null;
  pendingMicrophoneEnabledSync: boolean;
  microphoneEnabledSyncPromise: Promise<void> | null;
  /** What was last applied to the media server; null = not known. */
  currentAppliedMicrophoneEnabled: boolean | null;
  manualMutePreference: boolean;
  pushToTalkPressed: boolean;
  /** user id → the element playing that user's voice */
  remoteAudioElements: Map<string, HTMLMediaElement>;
  /** user id → the element playing that user's screen-share audio */
  remoteScreenShareAudioElements: Map<string, HTMLMediaElement>;
  /** user id → stops that user's speaking monitor */
  remoteSpeakingMonitors: Map<string, () => void>;
}

export const runtime: VoiceRuntime = {
  connectingTo: null,
  currentRoom: null,
  disposeSpeakingMonitor: null,
  currentLocalAudioTrack: null,
  currentProcessedAudioTrack: null,
  currentProcessingChain: null,
  currentPublishedAudioTrack: null,
  currentPublishedNoiseSuppressionPreference: null,
  pendingMicrophonePipelineRefresh: false,
  microphonePipelineRefreshPromise: null,
  pendingMicrophoneEnabledSync: false,
  microphoneEnabledSyncPromise: null,
  currentAppliedMicrophoneEnabled: null,
  manualMutePreference: false,
  pushToTalkPressed: false,
  remoteAudioElements: new Map(),
  remoteScreenShareAudioElements: new Map(),
  remoteSpeakingMonitors: new Map(),
};
