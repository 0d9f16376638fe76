import { serverApi } from '../../core/api/serverApi';
import { t } from '../../core/i18n';
import { useCommunityStore } from '../../core/community/communityStore';
import { refreshServerStructure } from '../../core/community/serverSnapshotOperations';
import { toast } from '../../core/toasts/toastStore';
import { layoutBody, type ChannelLayoutState } from './layoutMove';
import { useLayoutSaveStore } from './layoutSaveStore';

export interface LayoutSaveDeps {
  save(serverId: string, body: ReturnType<typeof layoutBody>): Promise<void>;
  refresh(serverId: string): Promise<void>;
}

const defaultDeps: LayoutSaveDeps = {
  save: (serverId, body) => serverApi.reorderChannelLayout(serverId, body),
  refresh: refreshServerStructure,
};

/**
 * Shows the new order at once and sends it; a refused save brings the service's order back by
 * reloading the structure. Resolves to whether the service took it.
 */
export async function saveChannelLayout(
  serverId: string,
  next: ChannelLayoutState,
  deps: LayoutSaveDeps = defaultDeps,
): Promise<boolean> {
  const community = useCommunityStore.getState();
  community.setCategories(serverId, next.categories);
  community.setChannels(serverId, next.channels);
  const marks = useLayoutSaveStore.getState();
  marks.setSaving(serverId, true);
  try {
    await deps.save(serverId, layoutBody(next));
    return true;
  } catch (error) {
    console.warn('[sidebar] saving the channel order failed', error);
    toast.error(t('channelSidebar.reorderFailed'));
    await deps
      .refresh(serverId)
      .catch((refreshError: unknown) => console.warn('[sidebar] reloading the structure failed', refreshError));
    return false;
  } finally {
    useLayoutSaveStore.getState().setSaving(serverId, false);
  }
}
