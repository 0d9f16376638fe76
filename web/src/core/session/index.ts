export { useAuthStore, selectUser, selectIsAuthenticated, type AuthState } from './authStore';
export { getAccessToken, refreshSession, storeSession, type AccessTokenOptions } from './tokenRefresh';
export { clearSession, getCurrentUserId } from './sessionPersistence';
/** The stored refresh token, for the device-session calls that name it in "X-Refresh-Token". */
export { readRefreshToken as getStoredRefreshToken } from './sessionPersistence';
export { forceSignOut } from './forcedSignOut';
export { registerRealtimeControl, registerVoiceLeave, type RealtimeControl } from './sessionLinks';
export { signOutResets, type StoreReset } from './signOutResets';
export { readTokenExpiry, isTokenExpiring } from './jwt';
export { whenTokensPersisted } from './credentialStore';
export { withUserDefaults, type User, type AuthResponse } from './types';
