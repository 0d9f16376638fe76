import type { Category, Channel, Server } from '../../../core/api/types';
import { create } from '../../../core/store';

/**
 * Screens of other features that the layout opens: server settings, invites, notification
 * preferences, events, permission overrides, server creation, discovery, the notification centre
 * and the full profile. Each feature installs its opener; an entry whose opener is missing is not
 * offered.
 */
export interface FeatureOpeners {
  serverSettings?: (server: Server) => void;
  createInvite?: (server: Server) => void;
  serverNotificationSettings?: (server: Server) => void;
  serverEvents?: (server: Server) => void;
  channelPermissions?: (target: { kind: 'channel'; channel: Channel } | { kind: 'category'; category: Category }) => void;
  createServer?: () => void;
  discovery?: () => void;
  notificationCenter?: () => void;
  fullProfile?: (request: { userId: string; serverId: string | null }) => void;
}

interface FeatureSlotState {
  openers: FeatureOpeners;
  install(openers: FeatureOpeners): () => void;
}

export const useFeatureSlots = create<FeatureSlotState>()((set, get) => ({
  openers: {},
  install: (openers) => {
    set({ openers: { ...get().openers, ...openers } });
    return () => {
      const rest = { ...get().openers };
      for (const key of Object.keys(openers) as (keyof FeatureOpeners)[]) if (rest[key] === openers[key]) delete rest[key];
      set({ openers: rest });
    };
  },
}));
