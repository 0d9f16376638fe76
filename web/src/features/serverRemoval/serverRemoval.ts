import { serverApi } from '../../core/api/serverApi';
import type { Server } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { t } from '../../core/i18n';
import { leaveServer } from '../../core/realtime/connection';
import { useCommunityStore } from '../../core/community/communityStore';
import { toast } from '../../core/toasts/toastStore';
import { useWorkspaceStore } from '../../core/workspace/workspaceStore';
import { showServer, voiceRoomIsIn } from '../../navigation/serverNavigation';
import { leaveVoiceRoom } from '../../voice/voiceService';

export type RemovalMode = 'delete' | 'leave';
/** Where the confirmation was asked: the server rail or the channel sidebar's menu. */
export type RemovalOrigin = 'rail' | 'sidebar';

/**
 * Deletes or leaves a server. The voice room is left only once the service accepted, so a refused
 * leave keeps the user in the room. Resolves to whether it happened.
 */
export async function removeServer(server: Server, mode: RemovalMode, origin: RemovalOrigin): Promise<boolean> {
  const wasActive = useCommunityStore.getState().activeServerId === server.id;
  const heldVoice = voiceRoomIsIn(server.id);
  try {
    if (mode === 'delete') await serverApi.delete(server.id);
    else await serverApi.leave(server.id);
  } catch (error) {
    toast.error(getErrorMessage(error, mode === 'delete' ? 'serverManage.error.delete' : 'serverManage.error.leave'));
    return false;
  }
  if (heldVoice) await leaveVoiceRoom().catch((error: unknown) => console.warn('[voice] leave failed', error));
  leaveServer(server.id).catch((error: unknown) => console.warn('[app] leaving the server group failed', error));
  useCommunityStore.getState().removeServer(server.id);
  const workspace = useWorkspaceStore.getState();
  if (origin === 'sidebar') {
    workspace.setActiveWorkspace('friends');
  } else if (workspace.activeWorkspace === 'server' && wasActive) {
    const next = useCommunityStore.getState().servers[0];
    if (next) void showServer(next.id);
  }
  toast.success(t(mode === 'delete' ? 'serverManage.success.delete' : 'serverManage.success.leave'));
  return true;
}
