/**
 * Hub events for the voice room: occupancy, calls, forced moves, stages, and the parts of server
 * and profile events that touch the room. `installVoiceSession` adds them to the hub.
 */
import type { StageState } from '../core/api/types';
import { useStageStore, type StageRealtimePayload } from '../core/community/stageStore';
import { t } from '../core/i18n';
import { fields, text, type EventTable } from '../core/realtime/events/types';
import { reloadConversationSummary } from '../core/realtime/reloads';
import { ownUserId } from '../core/session/authStore';
import { toast } from '../core/toasts/toastStore';
import {
  moveToVoiceChannel,
  refreshConversationVoiceParticipants,
  syncServerVoiceMuteState,
  syncStageSpeakingRights,
} from './voiceService';
import { participantRow } from './participantLists';
import { useVoiceStore } from './voiceStore';

const occupant = (p: Record<string, unknown>, userId: string) =>
  participantRow({ userId, displayName: text(p.displayName), avatarUrl: text(p.avatarUrl) });

const inChannelRoom = (channelId: string) => {
  const voice = useVoiceStore.getState();
  return voice.activeScope === 'channel' && voice.activeChannelId === channelId;
};

const inConversationRoom = (conversationId: string) => {
  const voice = useVoiceStore.getState();
  return voice.activeScope === 'conversation' && voice.activeConversationId === conversationId;
};

const trimmed = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');

export const voiceHubEvents: EventTable = {
  VoiceStateChanged(payload) {
    const p = fields(payload);
    const channelId = text(p.channelId);
    const userId = text(p.userId);
    if (!channelId || !userId) return;
    const voice = useVoiceStore.getState();
    const here = inChannelRoom(channelId);
    if (p.action === 'joined') {
      const row = occupant(p, userId);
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
      const row = occupant(p, userId);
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
      refreshConversationVoiceParticipants(conversationId),
    ]).then(() => undefined);
  },
  async VoiceChannelMoveRequested(payload) {
    const p = fields(payload);
    const from = text(p.fromChannelId);
    const to = text(p.toChannelId);
    if (!from || !to || !inChannelRoom(from)) return;
    try {
      await moveToVoiceChannel(to);
    } catch (error) {
      console.warn('[signalr] forced voice move failed', error);
      toast.error(t('signalr.voiceMoveFailed'));
    }
  },
  StageStateChanged(payload) {
    const p = fields(payload);
    const channelId = text(p.channelId);
    if (!channelId) return;
    const stage = useStageStore.getState();
    const before: StageState | undefined = stage.stateByChannel[channelId];
    stage.applyRealtime(p as unknown as StageRealtimePayload, ownUserId());
    const after: StageState | undefined = useStageStore.getState().stateByChannel[channelId];
    if (before && after && before.isSpeaker !== after.isSpeaker) return syncStageSpeakingRights(channelId);
  },
  ServerMuteStateChanged(payload) {
    const p = fields(payload);
    const serverId = text(p.serverId);
    if (serverId && ownUserId() && typeof p.isMuted === 'boolean') return syncServerVoiceMuteState(serverId, p.isMuted);
  },
  UserProfileUpdated(payload) {
    const p = fields(payload);
    const userId = text(p.userId);
    if (!userId) return;
    const avatarUrl = typeof p.avatarUrl === 'string' ? p.avatarUrl : null;
    useVoiceStore.getState().updateUserProfile(userId, { displayName: String(p.displayName ?? ''), avatarUrl });
  },
};
