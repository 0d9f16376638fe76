import { useEffect } from 'react';
import { isDesktopShell, platform } from '../../core/platform';
import { useAuthStore } from '../../core/session/authStore';
import { choosePreference } from '../../core/presence/presenceOperations';
import { usePresenceStore } from '../../core/presence/presenceStore';
import { startTrayBridge } from './trayBridge';

/** Runs the tray bridge for the page's life inside the desktop shell (a browser has no tray). */
export function useTrayBridge(): void {
  useEffect(() => {
    if (!isDesktopShell()) return undefined;
    return startTrayBridge({
      host: platform,
      isAuthenticated: () => useAuthStore.getState().isAuthenticated,
      followAuthentication: (onChange) =>
        useAuthStore.subscribe((state, previous) => {
          if (state.isAuthenticated !== previous.isAuthenticated) onChange();
        }),
      getPreference: () => usePresenceStore.getState().preference,
      followPreference: (onChange) =>
        usePresenceStore.subscribe((state, previous) => {
          if (state.preference !== previous.preference) onChange();
        }),
      setPreference: choosePreference,
      logout: () => useAuthStore.getState().logout(),
    });
  }, []);
}
