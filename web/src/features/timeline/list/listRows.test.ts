import { message } from '../../../test/fixtures/storeFixtures';
import { buildRows, isUnreadRecent, showsHeader, type UnreadContext } from './listRows';

const at = (seconds: number) => new Date(Date.UTC(2024, 0, 1, 10) + seconds * 1000).toISOString();
const noUnread: UnreadContext = { ownUserId: 'me', joinedAt: null, firstUnreadMessageId: null, firstUnreadAt: null };

describe('grouping', () => {
  it.each([
    ['the same author 300 s later is grouped', 'u1', 300, false],
    ['the same author 301 s later gets a header', 'u1', 301, true],
    ['another author gets a header', 'u2', 10, true],
  ])('%s', (_, author, gap, header) => {
    const first = message('1', { authorId: 'u1', createdAt: at(0) });
    const second = message('2', { authorId: author, createdAt: at(gap) });
    expect(showsHeader(first, second)).toBe(header);
  });

  it('gives the first row a header and opens every new day with one', () => {
    const rows = buildRows(
      [
        message('1', { authorId: 'u1', createdAt: '2024-01-01T23:58:00' }),
        message('2', { authorId: 'u1', createdAt: '2024-01-01T23:59:00' }),
        message('3', { authorId: 'u1', createdAt: '2024-01-02T00:01:00' }),
      ],
      noUnread,
    );
    expect(rows.map((r) => [r.showsHeader, r.dayDivider])).toEqual([
      [true, true],
      [false, false],
      [true, true],
    ]);
  });
});

describe('unread rule and "New" divider', () => {
  const context: UnreadContext = {
    ownUserId: 'me',
    joinedAt: at(0),
    firstUnreadMessageId: null,
    firstUnreadAt: at(100),
  };

  it.each([
    ['later than the first unread time', message('a', { authorId: 'u1', createdAt: at(101) }), true],
    ['at the first unread time', message('a', { authorId: 'u1', createdAt: at(100) }), false],
    ["the user's own message", message('a', { authorId: 'me', createdAt: at(200) }), false],
    ['not later than the join time', message('a', { authorId: 'u1', createdAt: at(0) }), false],
    ['an unreadable time', message('a', { authorId: 'u1', createdAt: 'soon' }), false],
  ])('%s', (_, m, expected) => {
    expect(isUnreadRecent(m, context)).toBe(expected);
  });

  it('counts the first unread message by id, even at the marker time', () => {
    const m = message('x', { authorId: 'u1', createdAt: at(50) });
    expect(isUnreadRecent(m, { ...context, firstUnreadAt: null, firstUnreadMessageId: 'x' })).toBe(true);
    expect(isUnreadRecent(m, { ...context, joinedAt: at(60), firstUnreadMessageId: 'x' })).toBe(false);
  });

  it('puts a divider before the first unread message of each run, never before own messages', () => {
    const rows = buildRows(
      [
        message('1', { authorId: 'u1', createdAt: at(90) }),
        message('2', { authorId: 'u1', createdAt: at(110) }),
        message('3', { authorId: 'u2', createdAt: at(120) }),
        message('4', { authorId: 'me', createdAt: at(130) }),
        message('5', { authorId: 'u2', createdAt: at(140) }),
      ],
      context,
    );
    expect(rows.map((r) => r.newDivider)).toEqual([false, true, false, false, true]);
  });

  it('puts the divider on the first row when the list starts unread', () => {
    const rows = buildRows([message('1', { authorId: 'u1', createdAt: at(150) })], context);
    expect(rows[0].newDivider).toBe(true);
  });
});
