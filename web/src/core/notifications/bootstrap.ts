/**
 * Started once per page: follows focus and visibility, and inside the shell registers the
 * "open" action and listens for notification clicks, which bring the window forward and hand
 * the ids to the opener the app passes in.
 */
import { t } from '../i18n';
import { platform, type NotificationActionPayload } from '../platform';
import { bringWindowForward } from './bringForward';
import { refreshShellWindowState, trackPageFocus } from './focusState';
import { readNotificationExtra, type NotificationExtra } from './nativeContent';

/** The action type whose one button ("Open") opens what the notification is about. */
export const ACTION_TYPE_ID = 'korvath-notification-actions';
/** Registered once per page, in the interface language of that moment. */
const openAction = () => ({ id: 'open-notification', title: t('common.open'), foreground: true });

/** Opens what a clicked notification is about. */
export interface NotificationOpener {
  /** Whether a click opens anything now (someone is signed in); otherwise it is ignored. */
  isReady(): boolean;
  open(target: NotificationExtra): Promise<void>;
}

let started: Promise<void> | null = null;
let actionsEnabled = false;

/** Whether notifications carry the "open" action (the shell took the action type). */
export const notificationActionsEnabled = (): boolean => actionsEnabled;

export async function handleNotificationAction(
  payload: NotificationActionPayload,
  opener: NotificationOpener,
): Promise<void> {
  const target = readNotificationExtra(payload.extra);
  if (!target || !opener.isReady()) return;
  await bringWindowForward();
  await opener.open(target);
}

async function connectShell(opener: NotificationOpener): Promise<void> {
  await refreshShellWindowState();
  try {
    await platform.notifications.registerActionTypes([{ id: ACTION_TYPE_ID, actions: [openAction()] }]);
    actionsEnabled = true;
    await platform.notifications.onAction((payload) => {
      handleNotificationAction(payload, opener).catch((error: unknown) =>
        console.warn('[notifications] opening a notification failed', error),
      );
    });
  } catch (error) {
    actionsEnabled = false;
    throw error;
  }
}

export function startNotificationBootstrap(opener: NotificationOpener): Promise<void> {
  if (!started) {
    trackPageFocus();
    started = platform.notifications.available ? connectShell(opener) : Promise.resolve();
  }
  return started;
}

/** Test hook: forget that the bootstrap ran. */
export function resetNotificationBootstrapForTests(): void {
  started = null;
  actionsEnabled = false;
}
