/**
 * Native notifications inside the desktop shell:
 *
 *   startNotificationBootstrap();                 // once, at page load
 *   await raiseNativeNotification(item);          // a hub-delivered item; shown only when not in view
 *   const stop = registerNotificationClickHandler((ids) => ...);
 */
export { startNotificationBootstrap, notificationActionsEnabled } from './bootstrap';
export { raiseNativeNotification } from './nativeNotification';
export { registerNotificationClickHandler, type NotificationClickHandler } from './clickHandler';
export { createNotificationNavigation, type NavigationDeps } from './openNotificationTarget';
export { openNotificationsWhileSignedIn } from './navigationWhileSignedIn';
export { appIsInView } from './focusState';
export { isAppInView, type FocusState } from './inViewGate';
export { clipBody, notificationBody, notificationTitle, BODY_LIMIT, FALLBACK_BODY } from './nativeContent';
