/** Automatic away: the activity watcher runs while someone is signed in. */
import { useAuthStore } from '../session/authStore';
import { startActivityWatcher } from './activityWatcher';
import { reportIdle } from './presenceOperations';
import { usePresenceStore } from './presenceStore';

/** Runs the activity watcher while signed in, restarted whenever the auto-away minutes change. Returns the stop function. */
export function runActivityWatcherWhileSignedIn(): () => void {
  let stopWatcher: (() => void) | null = null;
  let watchedMinutes: number | null = null;
  const update = () => {
    const signedIn = useAuthStore.getState().isAuthenticated;
    const minutes = usePresenceStore.getState().autoIdleMinutes;
    if (signedIn && minutes === watchedMinutes) return;
    stopWatcher?.();
    stopWatcher = null;
    watchedMinutes = null;
    if (!signedIn) return;
    watchedMinutes = minutes;
    stopWatcher = startActivityWatcher({ minutes, report: (isIdle) => void reportIdle(isIdle) });
  };
  const stopAuth = useAuthStore.subscribe(update);
  const stopPresence = usePresenceStore.subscribe(update);
  update();
  return () => {
    stopAuth();
    stopPresence();
    stopWatcher?.();
  };
}
