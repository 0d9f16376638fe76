/**
 * The user no longer belongs to a server (it was deleted, or the user was banned from it): leave its
 * voice room and hub groups, then drop it from the lists.
 */
import { useCommunityStore } from '../core/community/communityStore';
import { fields, text, type EventContext, type EventTable } from '../core/realtime/events/types';
import { ownUserId } from '../core/session/authStore';
import { leaveVoiceRoom } from '../voice/voiceService';
import { useVoiceStore } from '../voice/voiceStore';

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

export async function loseServer(serverId: string, { hub }: EventContext): Promise<void> {
  const channelIds = serverChannelIds(serverId);
  const voiceChannelId = useVoiceStore.getState().activeChannelId;
  if (voiceChannelId && channelIds.has(voiceChannelId)) {
    await step('leaving the voice room', leaveVoiceRoom);
  }
  const activeChannelId = useCommunityStore.getState().activeChannelId;
  if (activeChannelId && channelIds.has(activeChannelId)) {
    await step('leaving the channel group', () => hub.leaveChannel(activeChannelId));
  }
  await step('leaving the server group', () => hub.leaveServer(serverId));
  useCommunityStore.getState().removeServer(serverId);
}

export const serverLossEvents: EventTable = {
  ServerRemoved(payload, context) {
    const serverId = text(fields(payload).serverId);
    if (serverId) return loseServer(serverId, context);
  },
  ServerBanStateChanged(payload, context) {
    const p = fields(payload);
    const serverId = text(p.serverId);
    if (serverId && p.isActive === true && text(p.userId) === ownUserId()) return loseServer(serverId, context);
  },
};
