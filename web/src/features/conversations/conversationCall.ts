/**
 * The call of a direct or group conversation: who is in it, and ringing, joining and leaving it.
 */
import { getErrorMessage } from '../../core/http/errorMessage';
import { t } from '../../core/i18n';
import { toast } from '../../core/toasts/toastStore';
import {
  joinConversationVoice,
  leaveConversationVoice,
  pingConversationVoice,
  refreshConversationVoiceParticipants,
} from '../../voice/voiceService';
import { useVoiceStore } from '../../voice/voiceStore';
import type { VoiceParticipant } from '../../voice/voiceTypes';

const NOBODY: readonly VoiceParticipant[] = [];

const inCall = (conversationId: string) => {
  const voice = useVoiceStore.getState();
  return voice.activeScope === 'conversation' && voice.activeConversationId === conversationId;
};

/** The joined room's rows while in this call, else the conversation's known occupants. */
export function useCallRows(conversationId: string): readonly VoiceParticipant[] {
  return useVoiceStore((s) =>
    s.activeScope === 'conversation' && s.activeConversationId === conversationId
      ? s.participants
      : (s.conversationParticipants[conversationId] ?? NOBODY),
  );
}

export const useInCall = (conversationId: string): boolean =>
  useVoiceStore((s) => s.activeScope === 'conversation' && s.activeConversationId === conversationId);

/** Joins unless already in this call, then rings the others; a failed join still rings. */
export async function ringConversation(conversationId: string, isGroup: boolean): Promise<void> {
  if (!inCall(conversationId)) {
    try {
      await joinConversationVoice(conversationId);
    } catch (error) {
      toast.error(getErrorMessage(error, 'social.voiceJoinFailed'));
    }
  }
  try {
    await pingConversationVoice(conversationId);
    await refreshConversationVoiceParticipants(conversationId);
    toast.success(t(isGroup ? 'social.conversationCenter.groupCallSent' : 'social.conversationCenter.directCallSent'));
  } catch (error) {
    toast.error(getErrorMessage(error, 'social.callNotificationFailed'));
  }
}

export async function joinConversationCall(conversationId: string): Promise<void> {
  try {
    await joinConversationVoice(conversationId);
    await refreshConversationVoiceParticipants(conversationId);
  } catch (error) {
    toast.error(getErrorMessage(error, 'social.voiceJoinFailed'));
  }
}

export async function leaveConversationCall(conversationId: string): Promise<void> {
  try {
    await leaveConversationVoice(conversationId);
  } catch (error) {
    toast.error(getErrorMessage(error, 'social.conversationCenter.voiceLeaveFailed'));
  }
}
