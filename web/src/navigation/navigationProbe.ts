/**
 * Local builds only: lets the end-to-end tests read where a notification click led (workspace,
 * server, channel) before the views that show it exist. Read-only; production builds skip it.
 */
import { endpoints } from '../core/config';
import { useCommunityStore } from '../core/community/communityStore';
import { useWorkspaceStore } from '../core/workspace/workspaceStore';

export interface NavigationSnapshot {
  activeWorkspace: string;
  activeServerId: string | null;
  activeChannelId: string | null;
  activeTextChannelId: string | null;
  selectedConversationId: string | null;
}

declare global {
  interface Window {
    __korvathNavigation?: () => NavigationSnapshot;
  }
}

export function exposeNavigationProbe(profile: string = endpoints.profile): void {
  if (profile !== 'local' || typeof window === 'undefined') return;
  window.__korvathNavigation = () => {
    const community = useCommunityStore.getState();
    const workspace = useWorkspaceStore.getState();
    return {
      activeWorkspace: workspace.activeWorkspace,
      activeServerId: community.activeServerId,
      activeChannelId: community.activeChannelId,
      activeTextChannelId: community.activeTextChannelId,
      selectedConversationId: workspace.selectedConversationId,
    };
  };
}
