/**
 * Keeps the tray menu in step with the page (signed in or not, which presence is chosen, the
 * interface language) and carries out the tray's own choices (sign out, change presence) in the page.
 */
import type { PresencePreference } from '../../core/api/types';
import type { Locale } from '../../core/i18n';
import type { Platform } from '../../core/platform';
import { readTrayAction, toTrayPresence } from './trayPresence';

export interface TrayBridgeDeps {
  host: Pick<Platform, 'tray'>;
  isAuthenticated(): boolean;
  /** Calls back on every change of the signed-in flag; returns the unsubscribe function. */
  followAuthentication(onChange: () => void): () => void;
  getPreference(): PresencePreference | null;
  followPreference(onChange: () => void): () => void;
  /** The interface language; the shell labels its menu and its notices in it. */
  getLanguage(): Locale;
  followLanguage(onChange: () => void): () => void;
  setPreference(preference: PresencePreference): void | Promise<void>;
  logout(): Promise<void>;
}

/** Starts the bridge: one sync at once, one per later change, and the tray's actions. */
export function startTrayBridge(deps: TrayBridgeDeps): () => void {
  let stopped = false;
  let lastSent: string | null = null;

  const sync = () => {
    if (stopped) return;
    const state = {
      isAuthenticated: deps.isAuthenticated(),
      presencePreference: toTrayPresence(deps.getPreference()),
      language: deps.getLanguage(),
    };
    const key = `${state.isAuthenticated}:${state.presencePreference}:${state.language}`;
    if (key === lastSent) return;
    lastSent = key;
    deps.host.tray.sync(state).catch((error: unknown) => {
      // Sending the same state again later is the only way to repair a failed update.
      if (lastSent === key) lastSent = null;
      console.warn('[app] tray menu sync failed', error);
    });
  };

  const onAction = (payload: unknown) => {
    const command = readTrayAction(payload);
    if (!command || stopped) return;
    if (command.kind === 'logout') {
      deps.logout().catch((error: unknown) => console.warn('[app] sign-out from the tray failed', error));
      return;
    }
    Promise.resolve(deps.setPreference(command.preference)).catch((error: unknown) =>
      console.warn('[app] presence change from the tray failed', error),
    );
  };

  const stopAuth = deps.followAuthentication(sync);
  const stopPreference = deps.followPreference(sync);
  const stopLanguage = deps.followLanguage(sync);
  let stopListening: (() => void) | null = null;
  deps.host.tray.onAction(onAction).then(
    (unlisten) => {
      if (stopped) unlisten();
      else stopListening = unlisten;
    },
    (error: unknown) => console.warn('[app] tray action subscription failed', error),
  );
  sync();

  return () => {
    stopped = true;
    stopAuth();
    stopPreference();
    stopLanguage();
    stopListening?.();
  };
}
