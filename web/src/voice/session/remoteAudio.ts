/**
 * Remote voices and screen-share audio: one audio element per user and kind, the user's volume
 * (local mute, member volume, output volume), and a speaking monitor per remote voice.
 */
import { Track, type RemoteAudioTrack, type RemoteParticipant, type Room } from 'livekit-client';
import { useCommunityStore } from '../../core/community/communityStore';
import { useSettingsStore } from '../../core/settings/settingsStore';
import { remoteUserVolume } from '../../core/settings/settingsValues';
import { useVoiceStore } from '../voiceStore';
import { runtime } from './runtime';
import { startSpeakingMonitor } from './speakingMonitor';

/** The server owning the joined channel; null in a conversation call. */
export function joinedServerId(): string | null {
  const voice = useVoiceStore.getState();
  if (voice.activeScope !== 'channel' || !voice.activeChannelId) return null;
  const channels = useCommunityStore.getState().channels;
  for (const [serverId, list] of Object.entries(channels)) {
    if (list?.some((channel) => channel.id === voice.activeChannelId)) return serverId;
  }
  return null;
}

export function volumeFor(userId: string): number {
  return remoteUserVolume(useSettingsStore.getState(), joinedServerId(), userId);
}

function audioTracks(participant: RemoteParticipant, screenShare: boolean): RemoteAudioTrack[] {
  const tracks: RemoteAudioTrack[] = [];
  for (const publication of participant.audioTrackPublications.values()) {
    const isShareAudio = publication.source === Track.Source.ScreenShareAudio;
    const track = publication.audioTrack;
    if (isShareAudio === screenShare && track) tracks.push(track as RemoteAudioTrack);
  }
  return tracks;
}

export function applyParticipantVolume(participant: RemoteParticipant): void {
  const volume = volumeFor(participant.identity);
  try {
    participant.setVolume(volume, Track.Source.Microphone);
    participant.setVolume(volume, Track.Source.ScreenShareAudio);
  } catch {
    // A participant that already left.
  }
  for (const track of [...audioTracks(participant, false), ...audioTracks(participant, true)]) {
    try {
      track.setVolume(volume);
    } catch {
      // Not every track accepts a volume.
    }
  }
}

function attachTo(map: Map<string, HTMLMediaElement>, userId: string, track: RemoteAudioTrack): void {
  const existing = map.get(userId);
  const element = existing ? track.attach(existing) : track.attach();
  element.autoplay = true;
  map.set(userId, element);
}

export function attachParticipantVoice(participant: RemoteParticipant): void {
  if (useVoiceStore.getState().isDeafened) return;
  const userId = participant.identity;
  for (const track of audioTracks(participant, false)) {
    attachTo(runtime.remoteAudioElements, userId, track);
    const media = track.mediaStreamTrack;
    if (media) {
      runtime.remoteSpeakingMonitors.get(userId)?.();
      runtime.remoteSpeakingMonitors.set(
        userId,
        startSpeakingMonitor(media, {
          isMuted: () => useVoiceStore.getState().participants.find((row) => row.userId === userId)?.isMuted ?? true,
          setSpeaking: (isSpeaking) => useVoiceStore.getState().updateParticipant(userId, { isSpeaking }),
        }),
      );
    }
  }
  applyParticipantVolume(participant);
}

export function attachParticipantShareAudio(participant: RemoteParticipant): void {
  if (useVoiceStore.getState().isDeafened) return;
  for (const track of audioTracks(participant, true))
    attachTo(runtime.remoteScreenShareAudioElements, participant.identity, track);
  applyParticipantVolume(participant);
}

export function detachParticipantVoice(participant: RemoteParticipant): void {
  const userId = participant.identity;
  const element = runtime.remoteAudioElements.get(userId);
  for (const track of audioTracks(participant, false)) {
    try {
      if (element) track.detach(element);
      else track.detach();
    } catch {
      // Already detached.
    }
  }
  element?.remove();
  runtime.remoteAudioElements.delete(userId);
  runtime.remoteSpeakingMonitors.get(userId)?.();
  runtime.remoteSpeakingMonitors.delete(userId);
}

export function detachParticipantShareAudio(participant: RemoteParticipant): void {
  const userId = participant.identity;
  const element = runtime.remoteScreenShareAudioElements.get(userId);
  for (const track of audioTracks(participant, true)) {
    try {
      if (element) track.detach(element);
      else track.detach();
    } catch {
      // Already detached.
    }
  }
  element?.remove();
  runtime.remoteScreenShareAudioElements.delete(userId);
}

/** Every remote element and monitor goes (leave, lost connection). */
export function removeAllRemoteAudio(room: Room | null): void {
  if (room) {
    for (const participant of room.remoteParticipants.values()) {
      detachParticipantVoice(participant);
      detachParticipantShareAudio(participant);
    }
  }
  for (const element of [...runtime.remoteAudioElements.values(), ...runtime.remoteScreenShareAudioElements.values()]) {
    try {
      element.pause();
      element.srcObject = null;
      element.remove();
    } catch {
      // Gone already.
    }
  }
  runtime.remoteAudioElements.clear();
  runtime.remoteScreenShareAudioElements.clear();
  for (const stop of runtime.remoteSpeakingMonitors.values()) stop();
  runtime.remoteSpeakingMonitors.clear();
}

/** After a volume setting changed: every element plays again at the user's current volume. */
export function reapplyRemoteVolumes(room: Room): void {
  for (const element of [...runtime.remoteAudioElements.values(), ...runtime.remoteScreenShareAudioElements.values()]) {
    element.autoplay = true;
  }
  for (const participant of room.remoteParticipants.values()) applyParticipantVolume(participant);
}
