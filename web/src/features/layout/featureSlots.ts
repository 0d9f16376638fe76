import { create } from '../../core/store';

/** The dialogs the app page opens over everything else; one at a time. */
export type FeatureSlot =
  { name: 'createServer' } | { name: 'discovery' } | { name: 'serverSettings'; serverId: string };

interface FeatureSlotState {
  /** The open dialog, or null. */
  open: FeatureSlot | null;
}

export const useFeatureSlotStore = create<FeatureSlotState>()(() => ({ open: null }));

export const openFeatureSlot = (slot: FeatureSlot): void => useFeatureSlotStore.setState({ open: slot });
export const closeFeatureSlot = (): void => useFeatureSlotStore.setState({ open: null });

// The openers the page's buttons and menus call.
export const openCreateServer = (): void => openFeatureSlot({ name: 'createServer' });
export const openDiscovery = (): void => openFeatureSlot({ name: 'discovery' });
export const openServerSettings = (serverId: string): void => openFeatureSlot({ name: 'serverSettings', serverId });
