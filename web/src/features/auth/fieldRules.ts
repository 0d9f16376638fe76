/** The rules of the sign-in and registration fields, shared by the inputs and the submit check. */

export const USERNAME_MIN_LENGTH = 3;
export const USERNAME_MAX_LENGTH = 32;
export const DISPLAY_NAME_MAX_LENGTH = 64;
export const PASSWORD_MIN_LENGTH = 8;

/**
 * Letters and digits with single ".", "_" or "-" between them, none at either end. The "-" is
 * escaped so the same source also compiles under the `v` flag that newer engines use for the
 * input's `pattern` attribute.
 */
export const USERNAME_PATTERN_SOURCE = '[a-z0-9]+([._\\-]?[a-z0-9]+)*';
const USERNAME_PATTERN = new RegExp(`^(?:${USERNAME_PATTERN_SOURCE})$`);

/** A simple shape check; the service has the last word on an address. */
const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** Usernames are lower-cased as they are typed. */
export function normaliseUsernameInput(value: string): string {
  return value.toLowerCase();
}

export function isValidUsername(username: string): boolean {
  return (
    username.length >= USERNAME_MIN_LENGTH && username.length <= USERNAME_MAX_LENGTH && USERNAME_PATTERN.test(username)
  );
}

export function isValidEmail(email: string): boolean {
  return EMAIL_PATTERN.test(email);
}
