/** The one handler that opens a notification's source; the app registers it while signed in. */
import type { NotificationExtra } from './nativeContent';

export type NotificationClickHandler = (target: NotificationExtra) => void | Promise<void>;

let current: NotificationClickHandler | null = null;

/** Returns the function that unregisters it, if it is still the registered one. */
export function registerNotificationClickHandler(handler: NotificationClickHandler): () => void {
  current = handler;
  return () => {
    if (current === handler) current = null;
  };
}

export function notificationClickHandler(): NotificationClickHandler | null {
  return current;
}
