import type { NotificationItem } from '../api/types';
import { platform } from '../platform';
import { ACTION_TYPE_ID, notificationActionsEnabled } from './bootstrap';
import { appIsInView } from './focusState';
import { notificationBody, notificationExtra, notificationTitle } from './nativeContent';
import { hasNotificationPermission } from './permission';

/**
 * Shows a system notification for an item when the app is not in view (inside the shell, with
 * permission). Resolves to whether one was shown.
 */
export async function raiseNativeNotification(item: NotificationItem): Promise<boolean> {
  if (!platform.notifications.available) return false;
  if (await appIsInView()) return false;
  if (!(await hasNotificationPermission())) return false;
  try {
    await platform.notifications.notify({
      title: notificationTitle(item),
      body: notificationBody(item),
      extra: notificationExtra(item),
      ...(notificationActionsEnabled() ? { actionTypeId: ACTION_TYPE_ID } : {}),
    });
    return true;
  } catch (error) {
    console.warn('[notifications] showing a native notification failed', error);
    return false;
  }
}
