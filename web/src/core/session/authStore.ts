import { create } from '../store';
import { loadStoredTokens } from './credentialStore';
import { forgetSessionEnded } from './sessionEndNotice';
import { endSessionOnService } from './serviceSignOut';
import { sessionEnding, signedOut } from './sessionEvents';
import {
  clearSession,
  getCurrentUserId,
  readAccessToken,
  readRefreshToken,
  readStoredUser,
  writeSession,
  writeStoredUser,
} from './sessionPersistence';
import { withUserDefaults, type AuthResponse, type User } from './types';

export interface AuthState {
  /** The signed-in user's record, or null. */
  user: User | null;
  /** True while a session is held. */
  isAuthenticated: boolean;
  /** True once the stored session has been looked at; views wait for it before choosing a screen. */
  restored: boolean;
  /** Merges fields into the held user and stores the result; nothing without a user. */
  updateUser(patch: Partial<User>): void;
  /** Restores the stored session at start. */
  initFromStorage(): Promise<void>;
  /** Signs out: announces the end (the voice room is left, the hub stops), clears the session, then announces the sign-out (stores reset). */
  logout(): Promise<void>;
}

async function tryStep(label: string, step: () => Promise<void>): Promise<void> {
  try {
    await step();
  } catch (error) {
    console.warn(`[session] ${label} failed during sign-out`, error);
  }
}

export const useAuthStore = create<AuthState>()((set, get) => ({
  user: null,
  isAuthenticated: false,
  restored: false,

  updateUser: (patch) => {
    const current = get().user;
    if (!current) return;
    const merged = { ...current, ...patch };
    writeStoredUser(merged);
    set({ user: merged });
  },

  initFromStorage: async () => {
    await loadStoredTokens();
    const stored = readStoredUser();
    if (stored && readAccessToken()) {
      set({ user: withUserDefaults(stored), isAuthenticated: true, restored: true });
    } else {
      set({ restored: true });
    }
  },

  logout: async () => {
    // Each step runs even when an earlier one fails: a sign-out must always end signed out.
    await sessionEnding.emit({ forced: false });
    // Only now: the voice room's leave above still needed the session on the service.
    const refreshToken = readRefreshToken();
    if (refreshToken) endSessionOnService(refreshToken);
    await tryStep('clearing the session', clearSession);
    // Synchronous listeners: the stores are back to their defaults before any view sees the change.
    void signedOut.emit();
    set({ user: null, isAuthenticated: false });
  },
}));

/**
 * Stores a new session (sign-in, registration, hand-off, refresh) and marks the user signed in: the
 * one place a session is stored.
 */
export function storeSession(session: AuthResponse): void {
  forgetSessionEnded();
  writeSession(session.user, session.accessToken, session.refreshToken);
  try {
    useAuthStore.setState({ user: session.user, isAuthenticated: true });
  } catch {
    // The stored session is what counts; the view catches up on the next change.
  }
}

/** The signed-in user's id: the held record's, else the stored one's (early in a page's life). */
export function ownUserId(): string | null {
  return useAuthStore.getState().user?.id || getCurrentUserId();
}

/** The signed-in user's id for a view, which re-renders when it changes. */
export function useOwnUserId(): string | null {
  return useAuthStore((state) => state.user?.id ?? null);
}

export const selectUser = (state: AuthState): User | null => state.user;
export const selectIsAuthenticated = (state: AuthState): boolean => state.isAuthenticated;
