/**
 * The rules of the home space, free of views and stores: contacts, titles, inbox matching and
 * previews, invite messages and which conversation is selected.
 */
import type {
  ConversationMember,
  ConversationSummary,
  Friend,
  InviteLookup,
  Member,
  Server,
} from '../../core/api/types';
import type { TranslateFn } from '../../core/i18n';
import type { PersonRecord } from '../../navigation/socialNavigation';

export type ContactStatus = 'online' | 'idle' | 'dnd' | 'offline';

export interface Contact {
  userId: string;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status: ContactStatus;
  directConversationId: string | null;
  /** Null for people who are not friends. */
  friendsSince: string | null;
  isFriend: boolean;
  sharedServers: Server[];
  sharedServerLabel: string;
}

/** The person record a contact is built from: a friend, a conversation member or a search result. */
export type PersonFields = PersonRecord;

const STATUS_ORDER: readonly ContactStatus[] = ['online', 'idle', 'dnd', 'offline'];

export const contactStatus = (value: unknown): ContactStatus =>
  value === 'online' || value === 'idle' || value === 'dnd' ? value : 'offline';

/** "No shared server", one name, "A and B", or "A, B +2". */
export function sharedServerLabel(names: readonly string[], t: TranslateFn): string {
  if (names.length === 0) return t('social.friendsCenter.noSharedServersShort');
  if (names.length === 1) return names[0]!;
  if (names.length === 2) return t('social.sharedServers.two', { first: names[0], second: names[1] });
  return t('social.sharedServers.more', { first: names[0], second: names[1], count: names.length - 2 });
}

export interface ContactSources {
  servers: readonly Server[];
  /** Full member lists by server id; servers whose list is not loaded are left out. */
  members: Readonly<Record<string, readonly Member[] | undefined>>;
  compare(a: string, b: string): number;
  t: TranslateFn;
}

/** The loaded servers each person is in, every list sorted by server name. */
export function serversByPerson(sources: ContactSources): Map<string, Server[]> {
  const byPerson = new Map<string, Server[]>();
  for (const server of sources.servers) {
    for (const member of sources.members[server.id] ?? []) {
      const list = byPerson.get(member.userId) ?? [];
      if (!list.includes(server)) list.push(server);
      byPerson.set(member.userId, list);
    }
  }
  for (const list of byPerson.values()) list.sort((a, b) => sources.compare(a.name, b.name));
  return byPerson;
}

export function buildContact(
  person: PersonFields,
  friend: (Pick<Friend, 'directConversationId'> & { friendsSince?: string | null }) | null,
  shared: readonly Server[],
  t: TranslateFn,
): Contact {
  return {
    userId: person.userId,
    username: person.username,
    displayName: person.displayName,
    avatarUrl: person.avatarUrl,
    status: contactStatus(person.status),
    directConversationId: friend?.directConversationId ?? person.directConversationId ?? null,
    friendsSince: friend ? (friend.friendsSince ?? null) : null,
    isFriend: friend !== null,
    sharedServers: [...shared],
    sharedServerLabel: sharedServerLabel(
      shared.map((server) => server.name),
      t,
    ),
  };
}

/** The friends as contacts: by presence (online, idle, busy, offline), then display name. */
export function buildContactList(friends: readonly Friend[], sources: ContactSources): Contact[] {
  const shared = serversByPerson(sources);
  return friends
    .map((friend) =>
      buildContact(
        friend,
        { directConversationId: friend.directConversationId, friendsSince: null },
        shared.get(friend.userId) ?? [],
        sources.t,
      ),
    )
    .sort(
      (a, b) =>
        STATUS_ORDER.indexOf(a.status) - STATUS_ORDER.indexOf(b.status) ||
        sources.compare(a.displayName, b.displayName),
    );
}

/** The member that is not the user, else the first member. */
export function otherMember(conversation: ConversationSummary, selfId: string | null): ConversationMember | null {
  return conversation.members.find((m) => m.userId !== selfId) ?? conversation.members[0] ?? null;
}

/** Who the side panel is about: the draft person, else the other member of a direct conversation. */
export function selectedPerson(input: {
  draft: PersonFields | null;
  conversation: ConversationSummary | null;
  contacts: readonly Contact[];
  selfId: string | null;
  shared: ReadonlyMap<string, Server[]>;
  t: TranslateFn;
}): Contact | null {
  const { draft, conversation, contacts, selfId, shared, t } = input;
  const known = (userId: string) => contacts.find((c) => c.userId === userId);
  if (draft) return known(draft.userId) ?? buildContact(draft, null, shared.get(draft.userId) ?? [], t);
  if (conversation?.type !== 'direct') return null;
  const other = otherMember(conversation, selfId);
  if (!other) return null;
  return (
    known(other.userId) ??
    buildContact({ ...other, directConversationId: conversation.id }, null, shared.get(other.userId) ?? [], t)
  );
}

/** The inbox title: the name, else the other member (direct) or the first three members (group). */
export function conversationTitle(conversation: ConversationSummary, selfId: string | null, t: TranslateFn): string {
  const name = conversation.name?.trim();
  if (name) return name;
  if (conversation.type === 'direct') {
    return otherMember(conversation, selfId)?.displayName || t('social.inbox.directFallback');
  }
  const names = conversation.members
    .slice(0, 3)
    .map((m) => m.displayName)
    .filter(Boolean);
  return names.length ? names.join(', ') : t('social.inbox.groupFallback');
}

/** The centre header's title, which also covers a draft. */
export function headerTitle(
  conversation: ConversationSummary | null,
  draft: PersonFields | null,
  selfId: string | null,
  t: TranslateFn,
): string {
  if (!conversation) return draft?.displayName || t('social.conversationCenter.newConversation');
  const name = conversation.name?.trim();
  if (name) return name;
  if (conversation.type === 'direct') {
    return (
      otherMember(conversation, selfId)?.displayName ||
      draft?.displayName ||
      t('social.conversationCenter.directConversation')
    );
  }
  const names = conversation.members
    .slice(0, 3)
    .map((m) => m.displayName)
    .filter(Boolean);
  return names.length ? names.join(', ') : t('social.conversationCenter.groupConversation');
}

export type InboxFilter = 'all' | 'direct' | 'group';

/** Type filter, then the query against the title and the last message, both locale-lower-cased. */
export function matchesInbox(
  conversation: ConversationSummary,
  title: string,
  filter: InboxFilter,
  query: string,
  lower: (text: string) => string,
): boolean {
  if (filter !== 'all' && conversation.type !== filter) return false;
  const needle = lower(query.trim());
  if (!needle) return true;
  return lower(`${title} ${conversation.lastMessage?.content ?? ''}`).includes(needle);
}

export const INVITE_PREFIX = 'korvath-invite:';
const INBOX_PREVIEW_LIMIT = 56;
const INBOX_PREVIEW_CUT = 55;
const REPLY_PREVIEW_LIMIT = 72;

/** The code of an invite message, or null for ordinary text. */
export function inviteCodeOf(content: string): string | null {
  const trimmed = content.trim();
  if (!trimmed.startsWith(INVITE_PREFIX)) return null;
  const code = trimmed.slice(INVITE_PREFIX.length).trim();
  return code || null;
}

const collapse = (text: string) => text.replace(/\s+/g, ' ').trim();

/** The text part of an inbox row's last message. */
export function inboxPreview(content: string): string {
  const text = collapse(content);
  return text.length > INBOX_PREVIEW_LIMIT ? `${text.slice(0, INBOX_PREVIEW_CUT)}…` : text;
}

/** The quoted text above a reply. */
export function replyPreview(content: string, t: TranslateFn): string {
  if (inviteCodeOf(content)) return t('social.replyPreview.invite');
  return collapse(content).slice(0, REPLY_PREVIEW_LIMIT);
}

export type InviteState = 'expired' | 'usedUp' | 'temporary' | 'permanent';

export function inviteState(invite: InviteLookup, now: number): InviteState {
  if (invite.expiresAt && !(Date.parse(invite.expiresAt) > now)) return 'expired';
  if (invite.maxUses && invite.useCount >= invite.maxUses) return 'usedUp';
  return invite.expiresAt ? 'temporary' : 'permanent';
}

const activity = (c: ConversationSummary) => Date.parse(c.lastMessageAt ?? c.updatedAt) || 0;

/** Newest activity first. */
export const byActivity = (list: readonly ConversationSummary[]): ConversationSummary[] =>
  [...list].sort((a, b) => activity(b) - activity(a));

/**
 * Which conversation the home space selects, or undefined to leave the selection alone: the
 * draft's own conversation once it has one; without a draft, the newest when the selection is
 * empty or gone, nothing when there are no conversations.
 */
export function autoSelection(input: {
  conversations: readonly ConversationSummary[];
  selectedId: string | null;
  draft: { directConversationId: string | null } | null;
}): string | null | undefined {
  const { conversations, selectedId, draft } = input;
  if (draft) {
    const id = draft.directConversationId;
    return id && id !== selectedId ? id : undefined;
  }
  if (conversations.length === 0) return selectedId === null ? undefined : null;
  if (selectedId && conversations.some((c) => c.id === selectedId)) return undefined;
  return byActivity(conversations)[0]!.id;
}
