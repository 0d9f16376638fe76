/**
 * Codes that arrive from outside the app (entry URL, deep links, pasted text) are checked before
 * any request carries them: letters, digits, "-" and "_" only, within a sane length.
 */

const INVITE_CODE = /^[A-Za-z0-9_-]{1,64}$/;
const HANDOFF_CODE = /^[A-Za-z0-9_-]{8,256}$/;

export class InvalidCodeError extends Error {
  constructor(kind: 'invite' | 'handoff') {
    super(`invalid ${kind} code`);
    this.name = 'InvalidCodeError';
  }
}

export function isValidInviteCode(code: unknown): code is string {
  return typeof code === 'string' && INVITE_CODE.test(code);
}

export function isValidHandoffCode(code: unknown): code is string {
  return typeof code === 'string' && HANDOFF_CODE.test(code);
}

export function assertInviteCode(code: unknown): string {
  if (!isValidInviteCode(code)) throw new InvalidCodeError('invite');
  return code;
}

export function assertHandoffCode(code: unknown): string {
  if (!isValidHandoffCode(code)) throw new InvalidCodeError('handoff');
  return code;
}
