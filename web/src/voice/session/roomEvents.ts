/** Room and participant events of a joined room, kept in step with the voice store. */
import {
  ConnectionQuality,
  ParticipantEvent,
  RoomEvent,
  Track,
  type Participant,
  type RemoteParticipant,
  type Room,
  type TrackPublication,
} from 'livekit-client';
import { useVoiceStore } from '../voiceStore';
import type { ConnectionQuality as StoreQuality } from '../voiceTypes';
import { refreshParticipantFlags, rowFromParticipant } from './participantRows';
import {
  attachParticipantShareAudio,
  attachParticipantVoice,
  detachParticipantShareAudio,
  detachParticipantVoice,
} from './remoteAudio';
import { playRoomSound } from './roomSounds';
import { runtime } from './runtime';

export function mapConnectionQuality(quality: ConnectionQuality): StoreQuality {
  switch (quality) {
    case ConnectionQuality.Excellent:
      return 'excellent';
    case ConnectionQuality.Good:
      return 'good';
    case ConnectionQuality.Poor:
      return 'poor';
    case ConnectionQuality.Lost:
      return 'lost';
    default:
      return 'unknown';
  }
}

const isMicrophone = (publication: TrackPublication) => publication.source === Track.Source.Microphone;

export function bindParticipantEvents(participant: Participant): void {
  participant.on(ParticipantEvent.IsSpeakingChanged, () => refreshParticipantFlags(participant));
  participant.on(ParticipantEvent.TrackMuted, (publication) => {
    if (isMicrophone(publication)) refreshParticipantFlags(participant);
  });
  participant.on(ParticipantEvent.TrackUnmuted, (publication) => {
    if (isMicrophone(publication)) refreshParticipantFlags(participant);
  });
}

/** Adds a remote participant present in (or arriving to) the room. */
export function admitRemoteParticipant(participant: RemoteParticipant): void {
  useVoiceStore.getState().addParticipant(rowFromParticipant(participant));
  bindParticipantEvents(participant);
  refreshParticipantFlags(participant);
  attachParticipantVoice(participant);
  attachParticipantShareAudio(participant);
}

export function bindRoomEvents(room: Room, onLostConnection: (room: Room) => void): void {
  const current = () => runtime.currentRoom === room;
  room
    .on(RoomEvent.ParticipantConnected, (participant) => {
      if (!current()) return;
      admitRemoteParticipant(participant);
      playRoomSound('join');
    })
    .on(RoomEvent.ParticipantDisconnected, (participant) => {
      if (!current()) return;
      detachParticipantVoice(participant);
      detachParticipantShareAudio(participant);
      useVoiceStore.getState().removeParticipant(participant.identity);
      playRoomSound('leave');
    })
    .on(RoomEvent.ActiveSpeakersChanged, (speakers) => {
      if (!current()) return;
      const speaking = new Set(speakers.map((speaker) => speaker.identity));
      const voice = useVoiceStore.getState();
      for (const row of voice.participants) {
        if (row.isSpeaking !== speaking.has(row.userId))
          voice.updateParticipant(row.userId, { isSpeaking: !row.isSpeaking });
      }
    })
    .on(RoomEvent.TrackMuted, (publication, participant) => {
      if (current() && isMicrophone(publication)) refreshParticipantFlags(participant);
    })
    .on(RoomEvent.TrackUnmuted, (publication, participant) => {
      if (current() && isMicrophone(publication)) refreshParticipantFlags(participant);
    })
    .on(RoomEvent.TrackPublished, (publication, participant) => {
      if (current() && publication.kind === Track.Kind.Audio) refreshParticipantFlags(participant);
    })
    .on(RoomEvent.TrackUnpublished, (publication, participant) => {
      if (current() && publication.kind === Track.Kind.Audio) refreshParticipantFlags(participant);
    })
    .on(RoomEvent.TrackSubscribed, (track, publication, participant) => {
      if (!current() || track.kind !== Track.Kind.Audio) return;
      refreshParticipantFlags(participant);
      if (publication.source === Track.Source.ScreenShareAudio) attachParticipantShareAudio(participant);
      else attachParticipantVoice(participant);
    })
    .on(RoomEvent.TrackUnsubscribed, (track, publication, participant) => {
      if (!current() || track.kind !== Track.Kind.Audio) return;
      if (publication.source === Track.Source.ScreenShareAudio) detachParticipantShareAudio(participant);
      else detachParticipantVoice(participant);
    })
    .on(RoomEvent.ConnectionQualityChanged, (quality, participant) => {
      if (current() && participant.identity === room.localParticipant.identity) {
        useVoiceStore.getState().setConnectionQuality(mapConnectionQuality(quality));
      }
    })
    .on(RoomEvent.Disconnected, () => {
      if (current()) onLostConnection(room);
    });
}
