/** Invites: reading the code out of a pasted link, the shareable link, how an invite reads, and the views that make them. */
export { extractInviteCode } from './inviteCode';
export {
  hasUseLimit,
  inviteAccess,
  inviteCreationRequest,
  inviteLink,
  remainingLifetime,
  STANDARD_INVITE_HOURS,
  usesText,
  type TextRef,
} from './inviteRules';
export { copyText, useCopyButtons } from './copyText';
export { InviteModal } from './InviteModal';
export { InvitesTab } from './InvitesTab';
