import { create } from '../../core/store';
import type { UserSettingsPage } from '../settings';

/** The dialogs the app page opens over everything else; one at a time. */
export type FeatureSlot =
  | { name: 'createServer' }
  | { name: 'discovery' }
  | { name: 'serverSettings'; serverId: string }
  | { name: 'invite'; serverId: string }
  | { name: 'userSettings'; page: UserSettingsPage };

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
export const openInviteModal = (serverId: string): void => openFeatureSlot({ name: 'invite', serverId });
export const openUserSettings = (page: UserSettingsPage = 'audio'): void =>
  openFeatureSlot({ name: 'userSettings', page });

/**
 * Dialogs the page's controls open without knowing who draws them. A feature installs its opener
 * at start; until one is installed, the control that would call it is not shown.
 */
export interface FeatureOpeners {
  userSettings: (page?: UserSettingsPage) => void;
  /** The full profile of a user, in the context of a server when one is given. */
  fullProfile: (userId: string, serverId: string | null) => void;
  customStatus: () => void;
  screenShareSettings: () => void;
  /** A fresh invite to the server, ready to copy. */
  createInvite: (serverId: string) => void;
}

export const useFeatureOpeners = create<Partial<FeatureOpeners>>()(() => ({
  userSettings: openUserSettings,
  createInvite: openInviteModal,
}));

/** Installs an opener; the returned function takes it out again (if it is still the installed one). */
export function installFeatureOpener<K extends keyof FeatureOpeners>(name: K, opener: FeatureOpeners[K]): () => void {
  useFeatureOpeners.setState({ [name]: opener } as Partial<FeatureOpeners>);
  return () => {
    if (useFeatureOpeners.getState()[name] === opener)
      useFeatureOpeners.setState({ [name]: undefined } as Partial<FeatureOpeners>);
  };
}
