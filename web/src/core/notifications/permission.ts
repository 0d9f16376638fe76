import { platform } from '../platform';

/** The web view's own answer; a missing Notification API counts as undecided. */
function webViewPermission(): NotificationPermission {
  return typeof Notification === 'undefined' ? 'default' : Notification.permission;
}

/**
 * Native notifications exist only inside the shell. An undecided web view defers to the shell;
 * anything short of a grant asks once more, and only "granted" counts. Errors mean no.
 */
export async function hasNotificationPermission(): Promise<boolean> {
  if (!platform.notifications.available) return false;
  try {
    const web = webViewPermission();
    const granted = web === 'default' ? await platform.notifications.isPermissionGranted() : web === 'granted';
    if (granted) return true;
    return (await platform.notifications.requestPermission()) === 'granted';
  } catch {
    return false;
  }
}
