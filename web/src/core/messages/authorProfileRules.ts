import type { AuthorFields, ConversationSummary, ReplyPreview } from '../api/types';

/** Profile fields pushed into what a user wrote; a field left out keeps its old value. */
export type AuthorProfilePatch = Partial<AuthorFields>;

interface AuthoredMessage extends AuthorFields {
  authorId: string;
  replyTo: ReplyPreview | null;
}

function givenFields(patch: AuthorProfilePatch): AuthorProfilePatch {
  const out: AuthorProfilePatch = {};
  if (patch.authorDisplayName !== undefined) out.authorDisplayName = patch.authorDisplayName;
  if (patch.authorAvatarUrl !== undefined) out.authorAvatarUrl = patch.authorAvatarUrl;
  if (patch.authorUsername !== undefined) out.authorUsername = patch.authorUsername;
  return out;
}

function differs<T extends object>(target: T, fields: Partial<T>): boolean {
  return (Object.keys(fields) as Array<keyof T>).some((key) => target[key] !== fields[key]);
}

/** The message with the user's new profile in its author fields and its reply preview; the same object when unaffected. */
export function withAuthorProfile<M extends AuthoredMessage>(message: M, userId: string, patch: AuthorProfilePatch): M {
  const fields = givenFields(patch);
  let next = message;
  if (message.authorId === userId && differs(message, fields)) next = { ...message, ...fields };
  const reply = message.replyTo;
  if (reply && reply.authorId === userId) {
    const replyFields: Partial<ReplyPreview> = {};
    if (fields.authorDisplayName !== undefined) replyFields.authorDisplayName = fields.authorDisplayName;
    if (fields.authorAvatarUrl !== undefined) replyFields.authorAvatarUrl = fields.authorAvatarUrl;
    if (differs(reply, replyFields)) next = { ...next, replyTo: { ...reply, ...replyFields } };
  }
  return next;
}

/** A conversation summary with the user's member entry and, when the user wrote it, the last message updated. */
export function withMemberProfile(
  summary: ConversationSummary,
  userId: string,
  patch: AuthorProfilePatch,
): ConversationSummary {
  const fields = givenFields(patch);
  const memberFields: { displayName?: string; avatarUrl?: string | null; username?: string } = {};
  if (fields.authorDisplayName !== undefined) memberFields.displayName = fields.authorDisplayName;
  if (fields.authorAvatarUrl !== undefined) memberFields.avatarUrl = fields.authorAvatarUrl;
  if (fields.authorUsername !== undefined) memberFields.username = fields.authorUsername;

  let next = summary;
  const members = summary.members ?? [];
  if (members.some((m) => m.userId === userId && differs(m, memberFields))) {
    next = { ...next, members: members.map((m) => (m.userId === userId ? { ...m, ...memberFields } : m)) };
  }
  if (summary.lastMessage) {
    const lastMessage = withAuthorProfile(summary.lastMessage, userId, fields);
    if (lastMessage !== summary.lastMessage) next = { ...next, lastMessage };
  }
  return next;
}
