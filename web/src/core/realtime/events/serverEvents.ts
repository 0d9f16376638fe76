import { useVoiceStore } from '../../../voice/voiceStore';
import { useAuthStore } from '../../session/authStore';
import { useCommunityStore } from '../../community/communityStore';
import { refreshServerStructure } from '../../community/serverSnapshotOperations';
import { ownUserId } from '../reloads';
import { voiceService } from '../seams';
import { fields, text, type EventContext, type EventTable } from './types';

function serverChannelIds(serverId: string): Set<string> {
  return new Set((useCommunityStore.getState().channels[serverId] ?? []).map((channel) => channel.id));
}

async function step(label: string, run: () => Promise<void>): Promise<void> {
  try {
    await run();
  } catch (error) {
    console.warn(`[signalr] ${label} after losing a server failed`, error);
  }
}

/** The user no longer belongs to a server: leave its voice room and hub groups, then drop it. */
export async function loseServer(serverId: string, { hub }: EventContext): Promise<void> {
  const channelIds = serverChannelIds(serverId);
  const voiceChannelId = useVoiceStore.getState().activeChannelId;
  if (voiceChannelId && channelIds.has(voiceChannelId)) {
    await step('leaving the voice room', () => voiceService().leaveVoiceChannel());
  }
  const activeChannelId = useCommunityStore.getState().activeChannelId;
  if (activeChannelId && channelIds.has(activeChannelId)) {
    await step('leaving the channel group', () => hub.leaveChannel(activeChannelId));
  }
  await step('leaving the server group', () => hub.leaveServer(serverId));
  useCommunityStore.getState().removeServer(serverId);
}

function refreshStructure(payload: unknown): Promise<void> | void {
  const serverId = text(fields(payload).serverId);
  if (!serverId) return;
  return refreshServerStructure(serverId).catch((error: unknown) => {
    console.warn('[signalr] refreshing a server failed', error);
  });
}

/** Server structure, membership and moderation of the user. */
export const serverEvents: EventTable = {
  ChannelLayoutChanged: refreshStructure,
  ServerRolesChanged: refreshStructure,
  ServerMembersChanged: refreshStructure,
  ServerUpdated: refreshStructure,
  ServerRemoved(payload, context) {
    const serverId = text(fields(payload).serverId);
    if (serverId) return loseServer(serverId, context);
  },
  ServerBanStateChanged(payload, context) {
    const p = fields(payload);
    const serverId = text(p.serverId);
    if (serverId && p.isActive === true && text(p.userId) === ownUserId()) return loseServer(serverId, context);
  },
  ServerMuteStateChanged(payload) {
    const p = fields(payload);
    const serverId = text(p.serverId);
    const me = ownUserId();
    if (!serverId || !me || typeof p.isMuted !== 'boolean') return;
    useCommunityStore.getState().updateMemberMute(serverId, me, p.isMuted);
    return voiceService().syncServerVoiceMuteState(serverId, p.isMuted);
  },
  ServerTextMuteStateChanged(payload) {
    const p = fields(payload);
    const serverId = text(p.serverId);
    const me = ownUserId();
    if (serverId && me && typeof p.isTextMuted === 'boolean') {
      useCommunityStore.getState().updateMemberTextMute(serverId, me, p.isTextMuted);
    }
  },
  ServerTimeoutStateChanged(payload) {
    const p = fields(payload);
    const serverId = text(p.serverId);
    const userId = text(p.userId);
    if (serverId && userId) {
      useCommunityStore.getState().updateMemberTimeout(serverId, userId, typeof p.timedOutUntil === 'string' ? p.timedOutUntil : null);
    }
  },
  PlatformAccessRevoked() {
    return useAuthStore.getState().logout();
  },
};
