import { useAuthStore } from '../session/authStore';
import { startSignalR } from './connection';

/**
 * Starts the hub whenever a session begins (sign-in or a restored session). Sign-out stops it
 * through the session itself. Returns the function that stops following the session.
 */
export function runRealtimeWhileSignedIn(): () => void {
  const start = () => {
    startSignalR().catch((error: unknown) => console.warn('[signalr] start failed', error));
  };
  if (useAuthStore.getState().isAuthenticated) start();
  return useAuthStore.subscribe((state, previous) => {
    if (state.isAuthenticated && !previous.isAuthenticated) start();
  });
}
