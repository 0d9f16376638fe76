import { useEffect } from 'react';
import { getCurrentLocale, subscribeLocale } from '../../core/i18n';
import { platform } from '../../core/platform';
import { useAuthStore } from '../../core/session/authStore';
import { choosePreference } from '../../core/presence/presenceOperations';
import { usePresenceStore } from '../../core/presence/presenceStore';
import { startTrayBridge } from './trayBridge';

/** Runs the tray bridge for the page's life (in a browser, which has no tray, it reaches nothing). */
export function useTrayBridge(): void {
  useEffect(() => {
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
      getLanguage: getCurrentLocale,
      followLanguage: subscribeLocale,
      setPreference: choosePreference,
      logout: () => useAuthStore.getState().logout(),
    });
  }, []);
}
