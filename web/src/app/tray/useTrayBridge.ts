import { useEffect } from 'react';
import { isDesktopShell, platform } from '../../core/platform';
import { useAuthStore } from '../../core/session/authStore';
import { followPresencePreference, getPresencePreferenceSource } from './presencePreferenceSource';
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
      getPreference: () => getPresencePreferenceSource().getPreference(),
      followPreference: followPresencePreference,
      setPreference: (preference) => getPresencePreferenceSource().setPreference(preference),
      logout: () => useAuthStore.getState().logout(),
    });
  }, []);
}
