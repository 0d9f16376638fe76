import { isDesktopShell } from '../platform';
import { shellNotifications } from './shellNotifications';

/** The web view's own answer; a missing Notification API counts as undecided. */
function webViewPermission(): NotificationPermission {
  return typeof Notification === 'undefined' ? 'default' : Notification.permission;
}

/**
 * Native notifications exist only inside the shell. An undecided web view defers to the shell;
 * anything short of a grant asks once more, and only "granted" counts. Errors mean no.
 */
export async function hasNotificationPermission(): Promise<boolean> {
  if (!isDesktopShell()) return false;
  try {
    const web = webViewPermission();
    const granted = web === 'default' ? await shellNotifications.isPermissionGranted() : web === 'granted';
    if (granted) return true;
    return (await shellNotifications.requestPermission()) === 'granted';
  } catch {
    return false;
  }
}
