import { useAuthStore } from '../session/authStore';
import { sessionEnding, sessionRenewed } from '../session/sessionEvents';
import { restartSignalR, startSignalR, stopSignalR } from './connection';

/**
 * Follows the session: starts the hub whenever a session begins (sign-in or a restored session),
 * restarts it when a token refresh asks for that, and stops it when the session ends. Returns the
 * function that stops following.
 */
export function runRealtimeWhileSignedIn(): () => void {
  const start = () => {
    startSignalR().catch((error: unknown) => console.warn('[signalr] start failed', error));
  };
  if (useAuthStore.getState().isAuthenticated) start();
  const stops = [
    useAuthStore.subscribe((state, previous) => {
      if (state.isAuthenticated && !previous.isAuthenticated) start();
    }),
    sessionRenewed.subscribe(restartSignalR),
    sessionEnding.subscribe(stopSignalR),
  ];
  return () => stops.forEach((stop) => stop());
}
