/** Invites: reading the code out of a pasted link, the shareable link, and how an invite reads. */
export { extractInviteCode } from './inviteCode';
export {
  hasUseLimit,
  inviteCreationRequest,
  inviteLink,
  remainingLifetime,
  STANDARD_INVITE_HOURS,
  usesText,
  type TextRef,
} from './inviteRules';
