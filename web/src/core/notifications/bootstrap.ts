/**
 * Started once per page: follows focus and visibility, and inside the shell registers the
 * "open" action and listens for notification clicks, which bring the window forward and hand
 * the ids to the registered click handler.
 */
import { isDesktopShell } from '../platform';
import { bringWindowForward } from './bringForward';
import { notificationClickHandler } from './clickHandler';
import { refreshShellWindowState, trackPageFocus } from './focusState';
import { readNotificationExtra } from './nativeContent';
import { shellNotifications, type NotificationActionPayload } from './shellNotifications';

let started: Promise<void> | null = null;
let actionsEnabled = false;

/** Whether notifications carry the "open" action (the shell took the action type). */
export const notificationActionsEnabled = (): boolean => actionsEnabled;

export async function handleNotificationAction(payload: NotificationActionPayload): Promise<void> {
  const target = readNotificationExtra(payload.extra);
  const handler = notificationClickHandler();
  if (!target || !handler) return;
  await bringWindowForward();
  await handler(target);
}

async function connectShell(): Promise<void> {
  await refreshShellWindowState();
  try {
    await shellNotifications.registerActionTypes();
    actionsEnabled = true;
    await shellNotifications.onAction((payload) => {
      handleNotificationAction(payload).catch((error: unknown) =>
        console.warn('[notifications] opening a notification failed', error),
      );
    });
  } catch (error) {
    actionsEnabled = false;
    throw error;
  }
}

export function startNotificationBootstrap(): Promise<void> {
  if (!started) {
    trackPageFocus();
    started = isDesktopShell() ? connectShell() : Promise.resolve();
  }
  return started;
}

/** Test hook: forget that the bootstrap ran. */
export function resetNotificationBootstrapForTests(): void {
  started = null;
  actionsEnabled = false;
}
