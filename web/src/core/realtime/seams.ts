/**
 * What hub events hand to modules that arrive later: the voice service (with the soundboard
 * player), the notification store, the presence store and the friends store. Each installs itself
 * here once; until then the stand-in below runs, which does what can be done without that module
 * (usually nothing) so events never fail for lack of a receiver.
 *
 *   installVoiceService({ leaveVoiceChannel, joinVoiceChannel, ... });
 *   installNotificationSink({ upsertNotification, ... });
 */
import type { FriendsOverview, NotificationItem } from '../api/types';
import { useCommunityStore } from '../community/communityStore';

export interface VoiceServiceLink {
  leaveVoiceChannel(): Promise<void>;
  joinVoiceChannel(channelId: string): Promise<void>;
  toggleMute(): Promise<void>;
  toggleDeafen(): Promise<void>;
  syncServerVoiceMuteState(serverId: string, isMuted: boolean): void | Promise<void>;
  refreshConversationVoiceParticipants(conversationId: string): void | Promise<void>;
  /** The own speaker flag of a stage changed: re-check whether the microphone may publish. */
  syncStageSpeakingRights(channelId: string): void | Promise<void>;
  playSoundboardClip(url: string): void | Promise<void>;
}

export interface NotificationSink {
  applyCountsSnapshot(counts: { unreadCount: number; channelTagCounts: Record<string, number> }): void;
  upsertNotification(item: NotificationItem): void;
  markNotificationAsRead(notificationId: string): void;
  markConversationNotificationsAsRead(conversationId: string): void;
  /** Raises a native notification when the app is not in view; the receiver decides. */
  offerNativeNotification(item: NotificationItem): void | Promise<unknown>;
}

export type OwnEntriesPhase = 'connecting' | 'offline';

export interface PresenceLink {
  /** After every successful start or reconnect: tell the service the stored preference again. */
  writeBackAfterConnect(ownUserId: string): Promise<void>;
  /** The own entries in member lists while reconnecting, and after the connection closed or stopped. */
  showOwnEntries(ownUserId: string, phase: OwnEntriesPhase): void;
  setOwnCustomStatus(text: string | null, emoji: string | null): void;
}

export interface FriendsLink {
  applyOverview(overview: FriendsOverview): void;
  updateFriendStatus(userId: string, status: string): void;
  removeFriend(userId: string): void;
  updateUserProfile(userId: string, fields: { displayName?: string; avatarUrl?: string | null; username?: string }): void;
}

const nothing = () => undefined;

const voiceStandIn: VoiceServiceLink = {
  leaveVoiceChannel: async () => undefined,
  joinVoiceChannel: async () => {
    throw new Error('voice is not available yet');
  },
  toggleMute: async () => undefined,
  toggleDeafen: async () => undefined,
  syncServerVoiceMuteState: nothing,
  refreshConversationVoiceParticipants: nothing,
  syncStageSpeakingRights: nothing,
  playSoundboardClip: nothing,
};

const notificationStandIn: NotificationSink = {
  applyCountsSnapshot: nothing,
  upsertNotification: nothing,
  markNotificationAsRead: nothing,
  markConversationNotificationsAsRead: nothing,
  offerNativeNotification: nothing,
};

/** Without a presence store there is no stored preference: automatic, which shows as online. */
const presenceStandIn: PresenceLink = {
  writeBackAfterConnect: async () => undefined,
  showOwnEntries: (ownUserId, phase) =>
    useCommunityStore.getState().updateMemberStatus(ownUserId, phase === 'connecting' ? 'online' : 'offline'),
  setOwnCustomStatus: nothing,
};

const friendsStandIn: FriendsLink = {
  applyOverview: nothing,
  updateFriendStatus: nothing,
  removeFriend: nothing,
  updateUserProfile: nothing,
};

function slot<T>(standIn: T) {
  let current = standIn;
  return {
    get: () => current,
    install(link: T): () => void {
      current = link;
      return () => {
        if (current === link) current = standIn;
      };
    },
  };
}

const voice = slot(voiceStandIn);
const notifications = slot(notificationStandIn);
const presence = slot(presenceStandIn);
const friends = slot(friendsStandIn);

export const voiceService = (): VoiceServiceLink => voice.get();
export const notificationSink = (): NotificationSink => notifications.get();
export const presenceLink = (): PresenceLink => presence.get();
export const friendsLink = (): FriendsLink => friends.get();

/** Each returns the function that puts the stand-in back. */
export const installVoiceService = voice.install;
export const installNotificationSink = notifications.install;
export const installPresenceLink = presence.install;
export const installFriendsLink = friends.install;
