import { useAuthStore } from '../core/session/authStore';
import { registerNotificationClickHandler } from '../core/notifications/clickHandler';
import { createNotificationNavigation, type NavigationDeps } from './openNotificationTarget';

/** A click opens its source only while someone is signed in; signed out it is ignored. */
export function openNotificationsWhileSignedIn(deps: NavigationDeps): () => void {
  const navigate = createNotificationNavigation(deps);
  let unregister: (() => void) | null = null;
  const update = () => {
    const signedIn = useAuthStore.getState().isAuthenticated;
    if (signedIn && !unregister) unregister = registerNotificationClickHandler(navigate);
    if (!signedIn && unregister) {
      unregister();
      unregister = null;
    }
  };
  const stop = useAuthStore.subscribe(update);
  update();
  return () => {
    stop();
    unregister?.();
  };
}
