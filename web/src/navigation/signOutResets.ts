/**
 * The client stores that sign-out returns to their defaults, in this order:
 *   presence (also drops `presencePreference`), channel messages, connection, community,
 *   read state, voice (all of it), friends, conversations, workspace, notifications.
 * A new store adds its reset at its place in this list.
 */
import { signedOut } from '../core/session/sessionEvents';
import { useVoiceStore } from '../voice/voiceStore';
import { useChannelMessageStore } from '../core/messages/channelMessageStore';
import { useConnectionStore } from '../core/realtime/connectionStore';
import { useCommunityStore } from '../core/community/communityStore';
import { useConversationStore } from '../core/conversations/conversationStore';
import { useFriendsStore } from '../core/friends/friendsStore';
import { useNotificationStore } from '../core/notifications/notificationStore';
import { usePresenceStore } from '../core/presence/presenceStore';
import { resetReadReceipts } from '../core/messages/readReceiptOperations';
import { useReadStateStore } from '../core/messages/readStateStore';
import { useWorkspaceStore } from '../core/workspace/workspaceStore';

export interface StoreReset {
  /** For the warning when a reset throws. */
  name: string;
  reset(): void;
}

export const signOutResets: readonly StoreReset[] = [
  { name: 'presence', reset: () => usePresenceStore.getState().reset() },
  { name: 'channel messages', reset: () => useChannelMessageStore.getState().reset() },
  { name: 'connection', reset: () => useConnectionStore.getState().reset() },
  { name: 'community', reset: () => useCommunityStore.getState().reset() },
  {
    name: 'read state',
    reset: () => {
      useReadStateStore.getState().reset();
      resetReadReceipts();
    },
  },
  { name: 'voice', reset: () => useVoiceStore.getState().resetAll() },
  { name: 'friends', reset: () => useFriendsStore.getState().reset() },
  { name: 'conversations', reset: () => useConversationStore.getState().reset() },
  { name: 'workspace', reset: () => useWorkspaceStore.getState().reset() },
  // The app page resets it when it goes away; signing out takes the page with it.
  { name: 'notifications', reset: () => useNotificationStore.getState().reset() },
];

/** Runs every reset in order; one failing reset does not keep the others from running. */
export function resetStoresForSignOut(resets: readonly StoreReset[] = signOutResets): void {
  for (const { name, reset } of resets) {
    try {
      reset();
    } catch (error) {
      console.warn(`[session] resetting the ${name} store failed`, error);
    }
  }
}

/** Resets the stores whenever the session announces a sign-out. Returns the function that stops. */
export function resetStoresOnSignOut(): () => void {
  return signedOut.subscribe(() => resetStoresForSignOut());
}
