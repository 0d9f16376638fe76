import { describe, expect, it } from 'vitest';
import type { ConversationSummary, Friend, InviteLookup, Member, Server } from '../../core/api/types';
import { toLocaleLower, translateIn } from '../../core/i18n';
import {
  autoSelection,
  buildContactList,
  conversationTitle,
  headerTitle,
  inboxPreview,
  inviteCodeOf,
  inviteState,
  matchesInbox,
  replyPreview,
  sharedServerLabel,
} from './conversationRules';

const t = (key: string, params?: Record<string, unknown>) => translateIn('en', key, params);
const tr = (key: string, params?: Record<string, unknown>) => translateIn('tr', key, params);

const server = (id: string, name: string) => ({ id, name }) as Server;
const member = (userId: string) => ({ userId }) as Member;
const friend = (userId: string, displayName: string, status: string): Friend => ({
  userId,
  username: userId,
  displayName,
  avatarUrl: null,
  status,
  directConversationId: null,
});
const conversation = (over: Partial<ConversationSummary>): ConversationSummary => ({
  id: 'c',
  type: 'direct',
  name: null,
  members: [],
  lastMessage: null,
  lastMessageAt: null,
  updatedAt: '2026-01-01T00:00:00Z',
  ...over,
});
const person = (userId: string, displayName: string) => ({
  userId,
  username: userId,
  displayName,
  avatarUrl: null,
  status: 'online',
  isOwner: false,
});

describe('contacts', () => {
  it.each([
    [[], 'No shared server', 'Ortak sunucu yok'],
    [['Alpha'], 'Alpha', 'Alpha'],
    [['Alpha', 'Beta'], 'Alpha and Beta', 'Alpha ve Beta'],
    [['Alpha', 'Beta', 'Gamma', 'Delta'], 'Alpha, Beta +2', 'Alpha, Beta +2'],
  ])('labels %j shared servers', (names, english, turkish) => {
    expect(sharedServerLabel(names, t)).toBe(english);
    expect(sharedServerLabel(names, tr)).toBe(turkish);
  });

  it('orders by presence then name and names shared servers from loaded member lists, sorted', () => {
    const contacts = buildContactList(
      [
        friend('z', 'Zed', 'online'),
        friend('o', 'Olga', 'offline'),
        friend('a', 'Ann', 'online'),
        friend('d', 'Dan', 'dnd'),
        friend('i', 'Ivy', 'idle'),
      ],
      {
        servers: [server('s2', 'Zeta'), server('s1', 'Alpha'), server('s3', 'Unloaded')],
        members: { s1: [member('a')], s2: [member('a'), member('o')] },
        compare: (x, y) => x.localeCompare(y),
        t,
      },
    );
    expect(contacts.map((c) => c.displayName)).toEqual(['Ann', 'Zed', 'Ivy', 'Dan', 'Olga']);
    expect(contacts[0]!.sharedServerLabel).toBe('Alpha and Zeta');
    expect(contacts.find((c) => c.userId === 'o')!.sharedServerLabel).toBe('Zeta');
  });
});

describe('titles', () => {
  const members = [person('me', 'Me'), person('b', 'Bea'), person('c', 'Cem'), person('d', 'Dora')];
  it.each([
    [conversation({ name: '  Crew  ' }), 'Crew', 'Crew'],
    [conversation({ members: [members[0]!, members[1]!] }), 'Bea', 'Bea'],
    [conversation({ members: [] }), 'Direct conversation', 'Direct conversation'],
    [conversation({ type: 'group', members }), 'Me, Bea, Cem', 'Me, Bea, Cem'],
    [conversation({ type: 'group', members: [] }), 'Group conversation', 'Group chat'],
  ])('%#: inbox and header titles', (summary, inbox, header) => {
    expect(conversationTitle(summary, 'me', t)).toBe(inbox);
    expect(headerTitle(summary, null, 'me', t)).toBe(header);
  });

  it('names a draft by the person, else as a new direct message', () => {
    expect(headerTitle(null, { displayName: 'Bea' } as never, 'me', t)).toBe('Bea');
    expect(headerTitle(null, null, 'me', t)).toBe('New direct message');
  });
});

describe('inbox matching and previews', () => {
  const direct = conversation({ lastMessage: { content: 'see you at IZMIR' } as never });
  it.each([
    ['all', '', true],
    ['group', '', false],
    ['direct', '  bea ', true],
    ['all', 'izmir', true],
    ['all', 'nobody', false],
  ] as const)('filter %s, query %j', (filter, query, expected) => {
    expect(matchesInbox(direct, 'Bea', filter, query, (text) => toLocaleLower(text, 'en'))).toBe(expected);
  });

  it('lower-cases both sides by the language, so a Turkish dotted capital matches', () => {
    const turkish = (text: string) => toLocaleLower(text, 'tr');
    expect(matchesInbox(direct, 'İlker', 'all', 'İLKER', turkish)).toBe(true);
    expect(matchesInbox(direct, 'Irmak', 'all', 'ırmak', turkish)).toBe(true);
  });

  it.each([
    ['a\n\n  b', 'a b'],
    ['x'.repeat(56), 'x'.repeat(56)],
    ['x'.repeat(57), `${'x'.repeat(55)}…`],
  ])('inbox preview of %j', (content, expected) => expect(inboxPreview(content)).toBe(expected));

  it.each([
    ['korvath-invite:abc123', 'Server invite'],
    [`  many   spaces ${'y'.repeat(80)}`, `many spaces ${'y'.repeat(60)}`],
  ])('reply preview of %j', (content, expected) => expect(replyPreview(content, t)).toBe(expected));
});

describe('invites', () => {
  it.each([
    ['korvath-invite:AbC123', 'AbC123'],
    ['  korvath-invite:  AbC123  ', 'AbC123'],
    ['korvath-invite:', null],
    ['korvath-invite:   ', null],
    ['hello korvath-invite:AbC123', null],
  ])('code of %j', (content, code) => expect(inviteCodeOf(content)).toBe(code));

  const now = Date.parse('2026-06-01T12:00:00Z');
  const lookup = (over: Partial<InviteLookup>): InviteLookup => ({
    serverId: 's',
    serverName: 'S',
    serverIconUrl: null,
    memberCount: 1,
    expiresAt: null,
    maxUses: null,
    useCount: 0,
    ...over,
  });
  it.each([
    [{ expiresAt: '2026-06-01T11:59:59Z' }, 'expired'],
    [{ expiresAt: '2026-06-01T12:00:00Z' }, 'expired'],
    [{ maxUses: 3, useCount: 3 }, 'usedUp'],
    [{ maxUses: 0, useCount: 9 }, 'permanent'],
    [{ expiresAt: '2026-06-02T12:00:00Z' }, 'temporary'],
    [{}, 'permanent'],
  ] as const)('state of %j', (over, state) => expect(inviteState(lookup(over), now)).toBe(state));
});

describe('conversation auto-selection', () => {
  const older = conversation({ id: 'old', lastMessageAt: '2026-01-01T00:00:00Z' });
  const newer = conversation({ id: 'new', lastMessageAt: null, updatedAt: '2026-02-01T00:00:00Z' });
  it.each([
    ['the newest for an empty selection', [older, newer], null, null, 'new'],
    ['the newest for a vanished selection', [older, newer], 'gone', null, 'new'],
    ['nothing new for a listed selection', [older, newer], 'old', null, undefined],
    ['clears the selection of an empty list', [], 'old', null, null],
    ['leaves an empty list without selection alone', [], null, null, undefined],
    ['the draft person’s conversation', [older, newer], null, { directConversationId: 'old' }, 'old'],
    ['nothing for a draft without one', [older, newer], null, { directConversationId: null }, undefined],
  ] as const)('%s', (_, list, selectedId, draft, expected) => {
    expect(autoSelection({ conversations: list, selectedId, draft })).toBe(expected);
  });
});
