import { notificationItemsFrom, tagCountsFrom, unreadCountFrom } from './notificationMapping';

describe('tag count shapes', () => {
  it.each([
    [
      'a list of records',
      [
        { channelId: 'c1', count: 2 },
        { channelId: 'c2', count: 0 },
        { channelId: 7, count: 1 },
        { channelId: 'c3', count: '4' },
      ],
      { c1: 2 },
    ],
    ['an object holding them', { channelTagCounts: [{ channelId: 'c1', count: 3 }] }, { c1: 3 }],
    ['an object holding a map', { channelTagCounts: { c1: 1, c2: -1 } }, { c1: 1 }],
    ['a plain map', { c1: 5, c2: 0, c3: 'x', c4: null }, { c1: 5 }],
    ['nothing usable', 'c1', {}],
    ['null', null, {}],
  ])('%s', (_, answer, expected) => {
    expect(tagCountsFrom(answer)).toEqual(expected);
  });

  it('reads unread counts and notification lists from their shapes', () => {
    expect([{ unreadCount: 4 }, { unreadCount: '4' }, null].map(unreadCountFrom)).toEqual([4, 0, 0]);
    const record = { id: 'n1', type: 'role_tagged', actor: null, isRead: false, createdAt: 't' };
    expect(notificationItemsFrom({ notifications: [record] }).map((n) => [n.id, n.type, n.actorId])).toEqual([
      ['n1', 'channelTag', null],
    ]);
    expect(notificationItemsFrom([{ ...record, type: 'mystery' }])[0].type).toBe('system');
    expect(notificationItemsFrom({ items: [record] })).toEqual([]);
  });
});
