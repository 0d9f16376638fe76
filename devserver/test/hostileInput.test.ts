import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { call, startTestServer, type TestServer } from './helpers.js';

// Every key some route reads from a body or a query.
const KEYS = [
  'aboutMe',
  'acceptedLegalDocuments',
  'after',
  'allowDirectMessagesFromNonFriends',
  'attachments',
  'before',
  'categories',
  'categoryId',
  'changes',
  'channelId',
  'channels',
  'clearAboutMe',
  'clearPronouns',
  'code',
  'commandId',
  'content',
  'contentType',
  'conversationId',
  'cursor',
  'customEmojiId',
  'description',
  'displayName',
  'durationHours',
  'email',
  'emoji',
  'expiresAt',
  'expiresInHours',
  'fileName',
  'fromMessageId',
  'identifier',
  'isUnlimited',
  'lastReadMessageId',
  'limit',
  'linkPreview',
  'manualStatus',
  'markAll',
  'maxUses',
  'memberIds',
  'message',
  'multipleChoice',
  'name',
  'notificationIds',
  'objectKey',
  'optionId',
  'options',
  'password',
  'poll',
  'position',
  'pronouns',
  'q',
  'question',
  'rawInput',
  'reason',
  'refuseReconnectMs',
  'replyToMessageId',
  'resubmitAfterMinutes',
  'reviewNote',
  'serverId',
  'serverName',
  'size',
  'slowmodeSeconds',
  'status',
  'stickerId',
  'suppressLinkPreview',
  'tags',
  'targetChannelIds',
  'text',
  'token',
  'topic',
  'type',
  'unicodeEmoji',
  'userId',
  'userIds',
  'username',
];
// Plausible values, so that one hostile key is not masked by a missing required one.
const DEFAULTS = { name: 'probe', content: 'probe', type: 'text', unicodeEmoji: '👍', displayName: 'Probe' };
const VALUES: unknown[] = [
  '',
  ' ',
  null,
  0,
  -1,
  1e308,
  true,
  [],
  [''],
  {},
  { id: '' },
  'x'.repeat(5000),
  '\u0000',
  "' OR 1=1 --",
];
const PATH_VALUES = ['%00', "'", 'x'.repeat(300), '..%2F..%2Fkorvath.sqlite', '%25'];
const RAW_BODIES = ['[]', 'null', '"text"', '42', '{', '{"name": "\\ud800"}'];

/** A routing pattern with every parameter filled in by `fill`. */
const fillPath = (url: string, fill: (name: string) => string) =>
  url.replace(/:([A-Za-z]+)|\*/g, (_, name: string | undefined) => fill(name ?? '*'));

describe('hostile input', () => {
  let server: TestServer;
  let token: string;
  const realIds: Record<string, string> = {};

  const signIn = async () => {
    const aylin = server.accounts.find((a) => a.username === 'aylin')!;
    const result = await call(server, 'POST', '/auth/login', {
      body: { identifier: aylin.username, password: aylin.password },
    });
    token = result.body.accessToken;
  };

  before(async () => {
    server = await startTestServer({ seed: true });
    await signIn();
    const get = async (path: string) => (await call(server, 'GET', path, { token })).body;
    const [lounge] = await get('/servers');
    const channels = await get(`/servers/${lounge.id}/channels`);
    const general = channels.find((c: any) => c.name === 'general');
    const [message] = (await get(`/channels/${general.id}/messages?limit=1`)).messages;
    const [conversation] = await get('/conversations');
    const categories = await get(`/servers/${lounge.id}/channels/categories`);
    const members = await get(`/servers/${lounge.id}/members`);
    Object.assign(realIds, {
      serverId: lounge.id,
      channelId: general.id,
      messageId: message.id,
      conversationId: conversation.id,
      categoryId: categories[0].id,
      userId: members.find((m: any) => m.userId !== message.authorId)?.userId ?? message.authorId,
    });
  });
  after(() => server.close());

  test('no path, query or body makes a route answer 500', async () => {
    const failures: string[] = [];
    const send = async (method: string, path: string, body?: string) => {
      const response = await fetch(`${server.origin}${path}`, {
        method,
        headers: {
          Authorization: `Bearer ${token}`,
          ...(body !== undefined ? { 'Content-Type': 'application/json' } : {}),
        },
        body,
      });
      await response.arrayBuffer();
      if (response.status === 500) failures.push(`${method} ${path} ${body?.slice(0, 120) ?? ''} → ${response.status}`);
    };

    // Removals of the whole server and of the caller's own things go last, so the rest still finds them.
    const routes = [...server.routes].sort(
      (a, b) => Number(a.url === '/api/servers/:serverId') - Number(b.url === '/api/servers/:serverId'),
    );
    for (const { method, url } of routes) {
      if (!url.startsWith('/') || url.startsWith('/hubs/') || method === 'OPTIONS') continue;
      const real = fillPath(url, (name) => realIds[name] ?? 'x');
      const paths = [
        real,
        ...(url.includes(':') || url.includes('*') ? PATH_VALUES.map((v) => fillPath(url, () => v)) : []),
      ];
      if (method === 'GET' || method === 'HEAD') {
        for (const path of paths) await send(method, path);
        for (const value of VALUES.filter((v) => typeof v === 'string' || typeof v === 'number')) {
          const query = new URLSearchParams(KEYS.map((k) => [k, String(value)]));
          await send(method, `${real}?${query}`);
        }
        continue;
      }
      const everyKey = VALUES.map((v) => JSON.stringify(Object.fromEntries(KEYS.map((k) => [k, v]))));
      const oneKey = KEYS.flatMap((k) => ['', {}].map((v) => JSON.stringify({ ...DEFAULTS, [k]: v })));
      for (const path of paths.slice(1)) await send(method, path, '{}');
      await Promise.all([...RAW_BODIES, ...everyKey, ...oneKey].map((b) => send(method, real, b)));
      if ((await call(server, 'GET', '/users/me', { token })).status === 401) await signIn();
    }
    assert.deepEqual(failures, []);
  });

  test('a JSON body that is not UTF-8 is refused, not repaired', async () => {
    const before = (await call(server, 'GET', '/users/me', { token })).body.displayName;
    const bytes = Buffer.concat([Buffer.from('{"displayName":"Bad'), Buffer.from([0xff, 0xfe]), Buffer.from('"}')]);
    const response = await fetch(`${server.api}/users/me`, {
      method: 'PATCH',
      headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      body: bytes,
    });
    assert.equal(response.status, 400);
    assert.equal((await response.json()).code, 'common.request_invalid');
    assert.equal((await call(server, 'GET', '/users/me', { token })).body.displayName, before);
  });

  test('names refuse control and text-direction characters, and take any script', async () => {
    const serverId = (await call(server, 'POST', '/servers', { token, body: { name: 'Names' } })).body.id;
    const nameCalls: [string, string, (name: string) => object][] = [
      ['PATCH', '/users/me', (name) => ({ displayName: name })],
      ['POST', '/servers', (name) => ({ name })],
      ['PATCH', `/servers/${serverId}`, (name) => ({ name })],
      ['POST', `/servers/${serverId}/channels`, (name) => ({ name, type: 'voice' })],
      ['POST', `/servers/${serverId}/channels/categories`, (name) => ({ name })],
      ['PUT', `/servers/${serverId}/members/me/nickname`, (nickname) => ({ nickname })],
    ];
    for (const [method, path, body] of nameCalls) {
      for (const hostile of ['\u202e', '\u2066', '\u200f', '\u0007', '\u0085']) {
        const result = await call(server, method, path, { token, body: body(`abc${hostile}def`) });
        assert.equal(result.status, 400, `${method} ${path} ${JSON.stringify(hostile)}`);
        assert.equal(result.body.code, 'common.request_invalid');
      }
      const plain = await call(server, method, path, { token, body: body('ayşe 😀 مرحبا') });
      assert.equal(plain.status, 200, `${method} ${path}: ${JSON.stringify(plain.body)}`);
    }
    const catalog = await call(server, 'GET', '/legal/catalog');
    const registered = await call(server, 'POST', '/auth/register', {
      body: {
        username: 'mirror',
        email: 'mirror@example.test',
        password: 'long enough password',
        displayName: 'gnp.\u202eexe',
        acceptedLegalDocuments: catalog.body.documents.map((d: any) => ({ slug: d.slug, version: d.version })),
      },
    });
    assert.equal(registered.status, 400);
  });
});
