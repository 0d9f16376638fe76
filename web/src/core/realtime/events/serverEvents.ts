import { serverApi } from '../../api/serverApi';
import { ownUserId, useAuthStore } from '../../session/authStore';
import { useCommunityStore } from '../../community/communityStore';
import { refreshServerStructure } from '../../community/serverSnapshotOperations';
import { fields, text, type EventTable } from './types';

function refreshStructure(payload: unknown): Promise<void> | void {
  const serverId = text(fields(payload).serverId);
  if (!serverId) return;
  return refreshServerStructure(serverId).catch((error: unknown) => {
    console.warn('[signalr] refreshing a server failed', error);
  });
}

const isListed = (serverId: string) => useCommunityStore.getState().servers.some((s) => s.id === serverId);

/** A server this user created or joined on another device joins the list (not opened). */
async function listNewServer(payload: unknown): Promise<void> {
  const serverId = text(fields(payload).serverId);
  if (!serverId || isListed(serverId)) return;
  try {
    const server = await serverApi.getServer(serverId);
    useCommunityStore.getState().addServer(server);
  } catch (error) {
    console.warn('[signalr] listing a new server failed', error);
  }
}

/** Server structure, membership and moderation of the user (losing a server is navigation's). */
export const serverEvents: EventTable = {
  ChannelLayoutChanged: refreshStructure,
  ServerRolesChanged: refreshStructure,
  ServerMembersChanged: refreshStructure,
  ServerUpdated: refreshStructure,
  ServerCreated: listNewServer,
  ServerJoined: listNewServer,
  ServerMuteStateChanged(payload) {
    const p = fields(payload);
    const serverId = text(p.serverId);
    const me = ownUserId();
    if (!serverId || !me || typeof p.isMuted !== 'boolean') return;
    useCommunityStore.getState().updateMemberMute(serverId, me, p.isMuted);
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
      useCommunityStore
        .getState()
        .updateMemberTimeout(serverId, userId, typeof p.timedOutUntil === 'string' ? p.timedOutUntil : null);
    }
  },
  PlatformAccessRevoked() {
    return useAuthStore.getState().logout();
  },
};
