import { Track, type Participant } from 'livekit-client';
import { useAuthStore } from '../../core/session/authStore';
import { participantRow } from '../participantLists';
import { useVoiceStore } from '../voiceStore';
import type { VoiceParticipant } from '../voiceTypes';

/** Not muted while the microphone is on; otherwise muted unless some voice track is live. */
export function isParticipantMuted(participant: Participant): boolean {
  if (participant.isMicrophoneEnabled) return false;
  for (const publication of participant.audioTrackPublications.values()) {
    if (publication.source !== Track.Source.ScreenShareAudio && !publication.isMuted) return false;
  }
  return true;
}

/** The avatar already known for this user in the room or its occupancy list. */
function knownAvatar(userId: string): string | null {
  const voice = useVoiceStore.getState();
  const lists = [
    voice.participants,
    voice.activeChannelId ? voice.channelParticipants[voice.activeChannelId] : undefined,
    voice.activeConversationId ? voice.conversationParticipants[voice.activeConversationId] : undefined,
  ];
  for (const list of lists) {
    const row = list?.find((entry) => entry.userId === userId);
    if (row?.avatarUrl) return row.avatarUrl;
  }
  const me = useAuthStore.getState().user;
  return me && me.id === userId ? (me.avatarUrl ?? null) : null;
}

export function rowFromParticipant(participant: Participant): VoiceParticipant {
  return participantRow(
    { userId: participant.identity, displayName: participant.name, avatarUrl: knownAvatar(participant.identity) },
    { isMuted: isParticipantMuted(participant), isSpeaking: participant.isSpeaking },
  );
}

/** Refreshes the muted and speaking flags of a participant's row. */
export function refreshParticipantFlags(participant: Participant): void {
  useVoiceStore.getState().updateParticipant(participant.identity, {
    isMuted: isParticipantMuted(participant),
    isSpeaking: participant.isSpeaking,
  });
}

/** The own row shown muted and silent (no microphone, or it was released). */
export function markOwnRowSilent(userId: string | undefined): void {
  if (userId) useVoiceStore.getState().updateParticipant(userId, { isMuted: true, isSpeaking: false });
}
