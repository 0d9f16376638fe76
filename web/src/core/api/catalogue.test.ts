import { afterEach, describe, expect, it, vi } from 'vitest';
import { recordingApi as http, recordingPlainHttp as plain } from './testing/recordingHttp';

vi.mock('../http/apiClient', async () => ({ api: (await import('./testing/recordingHttp')).recordingApi.instance }));
vi.mock('../http/plainHttp', async () => ({
  plainHttp: (await import('./testing/recordingHttp')).recordingPlainHttp.instance,
}));
let storedRefreshToken: string | null = null;
vi.mock('../session/sessionPersistence', () => ({ readRefreshToken: () => storedRefreshToken }));

import { authApi } from './authApi';
import { conversationApi } from './conversationApi';
import { directoryApi } from './directoryApi';
import { gifApi } from './gifApi';
import { linkPreviewApi } from './linkPreviewApi';
import { messageApi } from './messageApi';
import { notificationApi } from './notificationApi';
import { notificationPreferenceApi } from './notificationPreferenceApi';
import { serverApi } from './serverApi';
import { userApi } from './userApi';
import { resetGifConfigCache } from './gifApi';
import type { PermissionOverrideInput } from './types';

afterEach(() => {
  http.clear();
  plain.clear();
  storedRefreshToken = null;
  resetGifConfigCache();
});

const text = { attachmentCount: (n: number) => `${n} attachments`, contentUnavailable: 'unavailable' };

describe('query strings and paths', () => {
  it.each([
    [
      'directory page without a cursor sends only the limit',
      () => serverApi.getMemberDirectoryPage('s1'),
      '/servers/s1/members/directory?limit=120',
    ],
    [
      'directory page with a cursor',
      () => serverApi.getMemberDirectoryPage('s1', 'c&x'),
      '/servers/s1/members/directory?limit=120&cursor=c%26x',
    ],
    ['newest page has no before key', () => messageApi.getMessages('c1'), '/channels/c1/messages?limit=50'],
    [
      'older page names the cursor',
      () => conversationApi.getMessages('d1', 'm9'),
      '/conversations/d1/messages?before=m9&limit=50',
    ],
    [
      'context defaults',
      () => messageApi.getMessageContext('c1', 'm1'),
      '/channels/c1/messages/m1/context?before=25&after=25',
    ],
    [
      'absent search filters are left out',
      () => messageApi.search('c1', { q: 'hi there' }, text),
      '/channels/c1/messages/search?q=hi+there',
    ],
    ['ids are encoded as one segment', () => serverApi.getServer('a/b?c'), '/servers/a%2Fb%3Fc'],
    [
      'reaction details take the selector as query',
      () => messageApi.getReactionDetails('c1', 'm1', { unicodeEmoji: '👍' }),
      `/channels/c1/messages/m1/reactions/details?unicodeEmoji=${encodeURIComponent('👍')}`,
    ],
    [
      'category overrides live under /categories/',
      () => serverApi.getCategoryPermissions('s1', 'k1'),
      '/servers/s1/categories/k1/permissions',
    ],
  ])('%s', async (_name, call, url) => {
    await call();
    expect(http.last().url).toBe(url);
  });

  it('refuses a dot segment instead of reaching another resource', () => {
    expect(() => serverApi.getServer('..')).toThrow();
    expect(http.requests).toHaveLength(0);
  });
});

describe('bodies with special rules', () => {
  it.each([
    [
      'voice channel update sends no slowmode key',
      () => serverApi.updateChannel('s1', 'v1', 'voice', { name: 'Lobby', topic: '  ', slowmodeSeconds: 10 }),
      { name: 'Lobby', topic: null },
    ],
    [
      'text channel update keeps slowmode',
      () => serverApi.updateChannel('s1', 't1', 'text', { name: 'chat', topic: 'Hi', slowmodeSeconds: 10 }),
      { name: 'chat', topic: 'Hi', slowmodeSeconds: 10 },
    ],
    [
      'vanity code is trimmed and lower-cased',
      () => serverApi.setVanityCode('s1', '  MyServer '),
      { code: 'myserver' },
    ],
    ['an empty vanity code clears it', () => serverApi.setVanityCode('s1', ' '), { code: null }],
    [
      'an emptied about text is sent as the clear flag only',
      () => userApi.updateMe({ aboutMe: '' }),
      { clearAboutMe: true },
    ],
    [
      'a new about text goes with its flag false',
      () => userApi.updateMe({ aboutMe: ' hello ', displayName: 'Ada' }),
      { displayName: 'Ada', aboutMe: 'hello', clearAboutMe: false },
    ],
    [
      'optional send keys are left out',
      () => messageApi.send('c1', { content: 'x', replyToMessageId: null, attachments: [] }),
      { content: 'x', replyToMessageId: null, attachments: [] },
    ],
    [
      'directory tags are split, trimmed, lower-cased and capped at five',
      () => directoryApi.submit('s1', { category: 'oyun', description: ' About us ', tags: 'A, b ,,C,d,e,F,g' }),
      { category: 'oyun', description: 'About us', tags: ['a', 'b', 'c', 'd', 'e'] },
    ],
    [
      'an unlimited invite',
      () => serverApi.createInvite('s1', { isUnlimited: true }),
      { expiresInHours: null, isUnlimited: true },
    ],
    ['a default invite is an empty object', () => serverApi.createInvite('s1'), {}],
    [
      'a group without a name sends no name key',
      () => conversationApi.createGroupConversation(['u1', 'u2']),
      { memberUserIds: ['u1', 'u2'] },
    ],
  ])('%s', async (_name, call, body) => {
    await call();
    expect(http.last().body).toEqual(body);
  });

  it('replacing channel permissions with every override emptied sends an empty list', async () => {
    const emptied: PermissionOverrideInput[] = [
      { targetType: 'Everyone', targetRoleId: null, targetUserId: null, allowPermissions: [], denyPermissions: [] },
      { targetType: 'Role', targetRoleId: 'r1', targetUserId: null, allowPermissions: [], denyPermissions: [] },
    ];
    await serverApi.replaceChannelPermissions('s1', 'c1', emptied);
    expect(http.last()).toMatchObject({ method: 'PUT', body: { overrides: [] } });
  });

  it('server notification preferences go out as the full record with the change merged in', async () => {
    const loaded = {
      level: 'MentionsOnly' as const,
      suppressEveryone: true,
      suppressRoleMentions: false,
      mutedUntil: null,
    };
    await notificationPreferenceApi.setForServer('s1', loaded, { suppressRoleMentions: true });
    expect(http.last().body).toEqual({
      level: 'MentionsOnly',
      suppressEveryone: true,
      suppressRoleMentions: true,
      mutedUntil: null,
    });
  });

  it('muting forever sends a date a century away', async () => {
    await messageApi.setMute('c1', 'forever');
    const until = Date.parse((http.last().body as { mutedUntil: string }).mutedUntil);
    const days = (until - Date.now()) / 86_400_000;
    expect(days).toBeGreaterThan(36_499);
    expect(days).toBeLessThanOrEqual(36_500);
  });
});

describe('reaction calls', () => {
  it('removing a reaction is a DELETE carrying the selector as JSON body', async () => {
    http.respondWith(() => ({ data: '' }));
    const answer = await messageApi.removeReaction('c1', 'm1', { customEmojiId: 'e7' });
    expect(http.last()).toMatchObject({
      method: 'DELETE',
      url: '/channels/c1/messages/m1/reactions/me',
      body: { customEmojiId: 'e7' },
    });
    expect(answer).toBeNull();
  });

  it('an answer with a list resolves to that list', async () => {
    const reactions = [
      { key: '👍', kind: 'unicode', unicodeEmoji: '👍', customEmoji: null, count: 2, reactedByCurrentUser: true },
    ];
    http.respondWith(() => ({ data: { reactions } }));
    await expect(conversationApi.addReaction('d1', 'm1', { unicodeEmoji: '👍' })).resolves.toEqual(reactions);
    expect(http.last()).toMatchObject({ method: 'PUT', body: { unicodeEmoji: '👍' } });
  });
});

describe('answers in several shapes', () => {
  const message = (id: string) => ({ id, content: `m${id}`, attachments: [] });

  it.each([
    ['a bare list', [message('1')], ['1']],
    ['a list under messages', { messages: [message('2')] }, ['2']],
    ['a list under items', { items: [message('3')] }, ['3']],
    ['anything else', { pins: [message('4')] }, []],
    ['an empty body', '', []],
  ])('pins as %s', async (_name, data, ids) => {
    http.respondWith(() => ({ data }));
    const pins = await messageApi.getPins('c1');
    expect(pins.map((m) => m.id)).toEqual(ids);
  });

  it.each([
    ['a bare list', [{ id: 'n1', type: 'user_tagged', isRead: false, createdAt: 't' }], ['n1']],
    ['a list under notifications', { notifications: [{ id: 'n2', type: 'x', isRead: true, createdAt: 't' }] }, ['n2']],
    ['anything else', { items: [] }, []],
  ])('notifications as %s', async (_name, data, ids) => {
    http.respondWith(() => ({ data }));
    const items = await notificationApi.getNotifications();
    expect(items.map((n) => n.id)).toEqual(ids);
  });

  it('the notification centre maps types, tag counts and a non-number unread count', async () => {
    http.respondWith(({ url }) => {
      if (url === '/notifications')
        return {
          data: [
            {
              id: 'n1',
              type: 'role_tagged',
              actor: { userId: 'u1', displayName: 'Ada', avatarUrl: null },
              body: 'hey',
              isRead: false,
              createdAt: 't',
            },
            { id: 'n2', type: 'mystery', isRead: false, createdAt: 't' },
          ],
        };
      if (url === '/notifications/channel-tag-counts')
        return {
          data: [
            { channelId: 'c1', count: 2 },
            { channelId: 'c2', count: 0 },
            { channelId: 3, count: 1 },
          ],
        };
      return { data: { unreadCount: 'many' } };
    });
    const center = await notificationApi.getCenter();
    expect(center.notifications.map((n) => [n.type, n.actorId, n.preview])).toEqual([
      ['channelTag', 'u1', 'hey'],
      ['system', null, null],
    ]);
    expect(center.channelTagCounts).toEqual({ c1: 2 });
    expect(center.unreadCount).toBe(0);
  });

  it('channel search accepts each shape, drops entries without an id and fills blank excerpts', async () => {
    const long = 'x'.repeat(200);
    const shapes = [
      [{ messages: [message('1')], beforeMessageId: 'b1' }, ['1'], 'b1'],
      [[message('2'), { content: 'no id' }], ['2'], null],
      [
        { results: [{ message: { id: '3', content: long, attachments: [] }, excerpt: '  ' }], nextCursor: 'n3' },
        ['3'],
        'n3',
      ],
      [{ items: [{ message: { id: '4', content: '', attachments: [{}, {}] } }] }, ['4'], null],
    ] as const;
    const excerpts: string[] = [];
    for (const [data, ids, cursor] of shapes) {
      http.respondWith(() => ({ data }));
      const page = await messageApi.search('c1', { q: 'x' }, text);
      expect(page.hits.map((h) => h.message.id)).toEqual(ids);
      expect(page.nextCursor).toBe(cursor);
      excerpts.push(page.hits[0].excerpt);
    }
    expect(excerpts[2]).toBe(`${'x'.repeat(177)}...`);
    expect(excerpts[3]).toBe('2 attachments');
  });

  it('a pin answered with nothing resolves to null so the caller stamps the time itself', async () => {
    http.respondWith(() => ({ status: 204, data: '' }));
    await expect(messageApi.pin('c1', 'm1')).resolves.toBeNull();
  });
});

describe('calls with their own handling', () => {
  it('a missing directory listing (404) is no listing; other failures pass through', async () => {
    http.respondWith(() => ({ status: 404, data: { code: 'x' } }));
    await expect(directoryApi.getListing('s1')).resolves.toBeNull();
    http.respondWith(() => ({ status: 500 }));
    await expect(directoryApi.getListing('s1')).rejects.toMatchObject({ response: { status: 500 } });
  });

  it('GIF configuration is shared once loaded, retried after a failure, and null when off', async () => {
    http.respondWith(() => ({ status: 503 }));
    await expect(gifApi.getConfig()).rejects.toBeTruthy();
    http.respondWith(() => ({ data: { baseUrl: 'https://g', apiKey: 'k', customerId: 'c' } }));
    const [a, b] = await Promise.all([gifApi.getConfig(), gifApi.getConfig()]);
    expect(a).toEqual({ baseUrl: 'https://g', apiKey: 'k', customerId: 'c' });
    expect(b).toBe(a);
    await gifApi.getConfig();
    expect(http.requests).toHaveLength(2);

    resetGifConfigCache();
    http.respondWith(() => ({ status: 204, data: '' }));
    await expect(gifApi.getConfig()).resolves.toBeNull();
  });

  it('a cancelled link preview never reaches the service', async () => {
    const controller = new AbortController();
    controller.abort();
    await expect(linkPreviewApi.resolve('https://example.org', controller.signal)).rejects.toMatchObject({
      code: 'ERR_CANCELED',
    });
  });

  it('device sessions name the stored refresh token, and only when there is one', async () => {
    http.respondWith(() => ({ data: [] }));
    await authApi.getSessions();
    expect(http.last().headers['X-Refresh-Token']).toBeUndefined();
    storedRefreshToken = 'rt-1';
    await authApi.getSessions();
    await authApi.revokeOtherSessions();
    expect(http.requests.map((r) => r.headers['X-Refresh-Token'])).toEqual([undefined, 'rt-1', 'rt-1']);
    expect(http.last().body).toEqual({});
  });

  it('the token refresh goes out on the client without the bearer interceptor', async () => {
    plain.respondWith(() => ({ data: { accessToken: 'a', refreshToken: 'r', user: { id: 'u1' } } }));
    await authApi.refresh('rt-9');
    expect(plain.last()).toMatchObject({ method: 'POST', url: '/auth/refresh', body: { token: 'rt-9' } });
    expect(http.requests).toHaveLength(0);
  });
});
