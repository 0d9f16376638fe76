import type { AuthResponse, User } from '../api/types';

export type { AuthResponse, User };

const USER_DEFAULTS: User = {
  id: '',
  username: '',
  displayName: '',
  email: '',
  avatarUrl: null,
  bannerUrl: null,
  aboutMe: null,
  pronouns: null,
  status: 'offline',
  isPlatformAdmin: false,
  allowDirectMessagesFromNonFriends: true,
};

/** A user record with every missing field filled with its default. */
export function withUserDefaults(record: Partial<User>): User {
  const user: User = { ...USER_DEFAULTS };
  for (const key of Object.keys(USER_DEFAULTS) as Array<keyof User>) {
    const value = record[key];
    if (value !== undefined) (user as unknown as Record<string, unknown>)[key] = value;
  }
  // Keep fields the service added beyond the known ones; they belong to the record too.
  return { ...record, ...user };
}

/** True for a body that can be stored as a session. */
export function isAuthResponse(value: unknown): value is AuthResponse {
  if (value === null || typeof value !== 'object') return false;
  const body = value as Partial<AuthResponse>;
  return (
    typeof body.accessToken === 'string' &&
    body.accessToken.trim() !== '' &&
    typeof body.refreshToken === 'string' &&
    body.refreshToken.trim() !== '' &&
    body.user !== null &&
    typeof body.user === 'object'
  );
}
