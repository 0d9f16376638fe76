import { useAuthStore } from '../session/authStore';
import { sessionEnding, sessionRenewed } from '../session/sessionEvents';
import { restartSignalR, startSignalR, stopSignalR } from './connection';
import { retryWhileClosed } from './retryWhileClosed';

/**
 * Follows the session: starts the hub whenever a session begins (sign-in or a restored session),
 * restarts it when a token refresh asks for that, stops it when the session ends, and keeps trying
 * while it is closed by an outage. Returns the function that stops following.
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
    retryWhileClosed({ start: startSignalR, isSignedIn: () => useAuthStore.getState().isAuthenticated }),
  ];
  return () => stops.forEach((stop) => stop());
}
