/** Invites: reading the code out of a pasted link. */
export { extractInviteCode } from './inviteCode';
