import { useAuthStore } from '../core/session/authStore';
import type { NotificationOpener } from '../core/notifications/bootstrap';
import { openNotificationTarget } from './openNotificationTarget';

/** A click opens its source only while someone is signed in; signed out it is ignored. */
export const notificationOpener: NotificationOpener = {
  isReady: () => useAuthStore.getState().isAuthenticated,
  open: openNotificationTarget,
};
