/**
 * Plugs the presence, friends and notification stores into the hub's seams, and runs what
 * lives as long as a session: the activity watcher (auto away). Called once by the main script.
 */
import type { PresencePreference } from '../api/types';
import { installFriendsLink, installNotificationSink, installPresenceLink } from '../realtime/seams';
import { useAuthStore } from '../session/authStore';
import { startActivityWatcher } from '../presence/activityWatcher';
import { applyOverviewIfValid } from '../friends/friendsOperations';
import { useFriendsStore } from '../friends/friendsStore';
import { choosePreference, reportIdle, showOwnEntries, writeBackAfterConnect } from '../presence/presenceOperations';
import { usePresenceStore } from '../presence/presenceStore';
import { useNotificationStore } from '../notifications/notificationStore';
import type { NotificationItem } from '../api/types';

export interface StoreLinkOptions {
  /** Raises a native notification when the app is not in view. */
  offerNativeNotification(item: NotificationItem): Promise<unknown> | void;
}

/** The preference as the tray bridge reads and sets it. */
export const presencePreferenceSource = {
  getPreference: (): PresencePreference | null => usePresenceStore.getState().preference,
  setPreference: (preference: PresencePreference) => choosePreference(preference),
  subscribe: (onChange: () => void) =>
    usePresenceStore.subscribe((state, previous) => {
      if (state.preference !== previous.preference) onChange();
    }),
};

/** Runs the activity watcher while signed in, restarted whenever the auto-away minutes change. */
function runActivityWatcherWhileSignedIn(): () => void {
  let stopWatcher: (() => void) | null = null;
  let watchedMinutes: number | null = null;
  const update = () => {
    const signedIn = useAuthStore.getState().isAuthenticated;
    const minutes = usePresenceStore.getState().autoIdleMinutes;
    if (signedIn && minutes === watchedMinutes) return;
    stopWatcher?.();
    stopWatcher = null;
    watchedMinutes = null;
    if (!signedIn) return;
    watchedMinutes = minutes;
    stopWatcher = startActivityWatcher({ minutes, report: (isIdle) => void reportIdle(isIdle) });
  };
  const stopAuth = useAuthStore.subscribe(update);
  const stopPresence = usePresenceStore.subscribe(update);
  update();
  return () => {
    stopAuth();
    stopPresence();
    stopWatcher?.();
  };
}

export function installStoreLinks({ offerNativeNotification }: StoreLinkOptions): () => void {
  const notifications = () => useNotificationStore.getState();
  const friends = () => useFriendsStore.getState();
  const undo = [
    installPresenceLink({
      writeBackAfterConnect,
      showOwnEntries,
      setOwnCustomStatus: (text, emoji) => usePresenceStore.getState().setCustomStatus(text, emoji),
    }),
    installFriendsLink({
      applyOverview: (overview) => void applyOverviewIfValid(overview),
      updateFriendStatus: (userId, status) => friends().updateFriendStatus(userId, status),
      removeFriend: (userId) => friends().removeFriend(userId),
      updateUserProfile: (userId, fields) => friends().updateUserProfile(userId, fields),
    }),
    installNotificationSink({
      applyCountsSnapshot: (counts) => notifications().applyCountsSnapshot(counts),
      upsertNotification: (item) => notifications().upsertNotification(item),
      markNotificationAsRead: (id) => void notifications().markNotificationAsRead(id),
      markConversationNotificationsAsRead: (id) => void notifications().markConversationNotificationsAsRead(id),
      offerNativeNotification,
    }),
    runActivityWatcherWhileSignedIn(),
  ];
  return () => undo.forEach((stop) => stop());
}
