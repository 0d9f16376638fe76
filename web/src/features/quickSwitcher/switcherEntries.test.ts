import type { ConversationMember } from '../../core/api/types';
import { summary } from '../../test/fixtures/storeFixtures';
import { channel, server } from '../../test/fixtures/records';
import { buildSwitcherEntries, moveSelection, rankSwitcherEntries, scoreName } from './switcherEntries';

const named = (...names: string[]) => names.map((name) => ({ name }));

describe('quick switcher scoring', () => {
  it.each([
    ['equal, case ignored', 'General', 'general', 1000],
    ['prefix', 'general-chat', 'gen', 500],
    ['inner match at index 3', 'my-general', 'gen', 197],
    ['inner match at index 200', `${'x'.repeat(200)}gen`, 'gen', 0],
    ['inner match at index 201 is not found', `${'x'.repeat(201)}gen`, 'gen', -1],
    ['no match', 'random', 'gen', -1],
  ])('%s', (_label, name, query, expected) => {
    expect(scoreName(name, query)).toBe(expected);
  });

  it('orders exact, then prefix, then inner matches; ties keep the entry order; drops misses', () => {
    const ranked = rankSwitcherEntries(named('the-dev', 'b-dev', 'devops', 'Dev', 'a-dev', 'music'), '  DEV ');
    expect(ranked.map((e) => e.name)).toEqual(['Dev', 'devops', 'b-dev', 'a-dev', 'the-dev']);
  });

  it('shows the first 30 entries for an empty query and caps results at 30', () => {
    const many = named(...Array.from({ length: 40 }, (_, i) => `room-${i}`));
    expect(rankSwitcherEntries(many, '')).toHaveLength(30);
    expect(rankSwitcherEntries(many, 'room')).toHaveLength(30);
  });

  it('wraps the selection around', () => {
    expect(moveSelection(0, -1, 3)).toBe(2);
    expect(moveSelection(2, 1, 3)).toBe(0);
    expect(moveSelection(0, 1, 0)).toBe(0);
  });
});

describe('quick switcher entries', () => {
  const texts = {
    untitled: 'Untitled conversation',
    direct: 'Direct message',
    group: (n: number) => `Group with ${n} members`,
  };

  it('lists servers with their visible text and voice channels, then conversations', () => {
    const channels = {
      s1: [
        channel('general', 0),
        channel('hidden', 1, null, { effectivePermissions: [] }),
        channel('admin-only', 2, null, { effectivePermissions: ['Administrator'] }),
        channel('lounge', 3, null, { type: 'voice' }),
        channel('news', 4, null, { type: 'announcement' }),
        channel('board', 5, null, { type: 'forum' }),
      ],
    };
    const conversations = [
      summary('d1', { members: [member('me', 'Me'), member('u2', 'Deniz')] }),
      summary('g1', {
        type: 'group',
        name: null,
        members: [member('me', 'Me'), member('u2', 'Deniz'), member('u3', '', 'mert')],
      }),
      summary('g2', { type: 'group', name: 'Crew', members: [member('me', 'Me')] }),
      summary('d2', { members: [member('me', 'Me')] }),
    ];
    const entries = buildSwitcherEntries([server('s1', { name: 'Lounge' })], channels, conversations, 'me', texts);
    expect(entries.map((e) => [e.kind, e.name, e.detail])).toEqual([
      ['server', 'Lounge', null],
      ['channel', 'general', 'Lounge'],
      ['channel', 'admin-only', 'Lounge'],
      ['channel', 'lounge', 'Lounge'],
      ['conversation', 'Deniz', 'Direct message'],
      ['conversation', 'Deniz, mert', 'Group with 3 members'],
      ['conversation', 'Crew', 'Group with 1 members'],
      ['conversation', 'Untitled conversation', 'Direct message'],
    ]);
  });
});

function member(userId: string, displayName: string, username = userId): ConversationMember {
  return { userId, displayName, username, avatarUrl: null, status: 'online', isOwner: false };
}
