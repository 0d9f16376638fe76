import { useVoiceStore } from '../../../voice/voiceStore';
import type { VoiceParticipant } from '../../../voice/voiceTypes';
import { t } from '../../i18n';
import type { StageState } from '../../api/types';
import { useStageStore, type StageRealtimePayload } from '../../community/stageStore';
import { toast } from '../../toasts/toastStore';
import { ownUserId, reloadConversationSummary } from '../reloads';
import { voiceService } from '../seams';
import { fields, text, type EventTable } from './types';

function participantRow(p: Record<string, unknown>, userId: string): VoiceParticipant {
  return {
    userId,
    displayName: text(p.displayName) ?? userId,
    avatarUrl: text(p.avatarUrl),
    isMuted: false,
    isSpeaking: false,
    isScreenSharing: false,
    screenShareLabel: null,
  };
}

const inChannelRoom = (channelId: string) => {
  const voice = useVoiceStore.getState();
  return voice.activeScope === 'channel' && voice.activeChannelId === channelId;
};

const inConversationRoom = (conversationId: string) => {
  const voice = useVoiceStore.getState();
  return voice.activeScope === 'conversation' && voice.activeConversationId === conversationId;
};

const trimmed = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');

/** Voice occupancy, calls, moves, the soundboard and stages. */
export const voiceEvents: EventTable = {
  VoiceStateChanged(payload) {
    const p = fields(payload);
    const channelId = text(p.channelId);
    const userId = text(p.userId);
    if (!channelId || !userId) return;
    const voice = useVoiceStore.getState();
    const here = inChannelRoom(channelId);
    if (p.action === 'joined') {
      const row = participantRow(p, userId);
      voice.upsertChannelParticipant(channelId, row);
      if (here) voice.addParticipant(row);
    } else {
      voice.removeChannelParticipant(channelId, userId);
      if (here) voice.removeParticipant(userId);
    }
  },
  ConversationVoiceStateChanged(payload) {
    const p = fields(payload);
    const conversationId = text(p.conversationId);
    const userId = text(p.userId);
    if (!conversationId || !userId) return;
    const voice = useVoiceStore.getState();
    const here = inConversationRoom(conversationId);
    if (p.action === 'joined') {
      const row = participantRow(p, userId);
      voice.upsertConversationParticipant(conversationId, row);
      if (here) voice.addParticipant(row);
    } else {
      voice.removeConversationParticipant(conversationId, userId);
      if (here) voice.removeParticipant(userId);
    }
  },
  ConversationVoicePingReceived(payload) {
    const p = fields(payload);
    const conversationId = text(p.conversationId);
    // The user's own other device rang: nothing to show here.
    if (!conversationId || text(p.actorUserId) === ownUserId()) return;
    const actor = trimmed(p.actorDisplayName) || t('common.unknown');
    const label = trimmed(p.conversationName) || t('signalr.voicePingDefaultLabel');
    toast.info(t('signalr.voicePingInvite', { actor, label }));
    return Promise.all([
      reloadConversationSummary(conversationId),
      Promise.resolve(voiceService().refreshConversationVoiceParticipants(conversationId)),
    ]).then(() => undefined);
  },
  async VoiceChannelMoveRequested(payload) {
    const p = fields(payload);
    const from = text(p.fromChannelId);
    const to = text(p.toChannelId);
    if (!from || !to || !inChannelRoom(from)) return;
    try {
      await voiceService().joinVoiceChannel(to);
    } catch (error) {
      console.warn('[signalr] forced voice move failed', error);
      toast.error(t('signalr.voiceMoveFailed'));
    }
  },
  SoundboardPlayed(payload) {
    const p = fields(payload);
    const channelId = text(p.channelId);
    const url = text(p.url);
    if (channelId && url && inChannelRoom(channelId)) return voiceService().playSoundboardClip(url);
  },
  StageStateChanged(payload) {
    const p = fields(payload);
    const channelId = text(p.channelId);
    if (!channelId) return;
    const stage = useStageStore.getState();
    const before: StageState | undefined = stage.stateByChannel[channelId];
    stage.applyRealtime(p as unknown as StageRealtimePayload, ownUserId());
    const after: StageState | undefined = useStageStore.getState().stateByChannel[channelId];
    if (before && after && before.isSpeaker !== after.isSpeaker) return voiceService().syncStageSpeakingRights(channelId);
  },
};
