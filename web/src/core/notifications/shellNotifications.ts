/**
 * The shell's notification service over the bridge (see shell/src/bridge/BRIDGE.md). Outside
 * the shell none of this exists; callers check `isDesktopShell()` first.
 */
import { platform, type Unlisten } from '../platform';
import type { NotificationExtra } from './nativeContent';

export const ACTION_TYPE_ID = 'korvath-notification-actions';
export const OPEN_ACTION_ID = 'open-notification';
export const OPEN_ACTION_TITLE = 'Aç';
export const NOTIFICATION_ACTION_EVENT = 'notification:action';

export type PermissionAnswer = 'granted' | 'denied' | 'default';

export interface NativeNotification {
  title: string;
  body: string;
  extra: NotificationExtra;
  /** Names the registered action type (the "open" action) when it exists. */
  actionTypeId?: string;
}

/** Payload of `notification:action`: which notification, which action, and its `extra`. */
export interface NotificationActionPayload {
  id?: unknown;
  actionId?: unknown;
  extra?: unknown;
}

export const shellNotifications = {
  isPermissionGranted: async (): Promise<boolean> =>
    (await platform.invoke<unknown>('notification:is_permission_granted')) === true,

  requestPermission: async (): Promise<PermissionAnswer> => {
    const answer = await platform.invoke<unknown>('notification:request_permission');
    return answer === 'granted' || answer === 'denied' ? answer : 'default';
  },

  registerActionTypes: async (): Promise<void> => {
    await platform.invoke('notification:register_action_types', {
      types: [{ id: ACTION_TYPE_ID, actions: [{ id: OPEN_ACTION_ID, title: OPEN_ACTION_TITLE, foreground: true }] }],
    });
  },

  onAction: (handler: (payload: NotificationActionPayload) => void): Promise<Unlisten> =>
    platform.listen<NotificationActionPayload>(NOTIFICATION_ACTION_EVENT, (payload) =>
      handler(payload !== null && typeof payload === 'object' ? payload : {}),
    ),

  notify: async (notification: NativeNotification): Promise<void> => {
    await platform.invoke('notification:notify', {
      title: notification.title,
      body: notification.body,
      autoCancel: true,
      extra: notification.extra,
      ...(notification.actionTypeId ? { actionTypeId: notification.actionTypeId } : {}),
    });
  },
};
