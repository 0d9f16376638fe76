import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  call,
  connectHub,
  createServerWithChannel,
  joinServer,
  register,
  startTestServer,
  type Account,
  type TestServer,
} from './helpers.js';

describe('server creation from templates', () => {
  let server: TestServer;
  let owner: Account;

  before(async () => {
    server = await startTestServer();
    owner = await register(server, 'maker');
  });
  after(() => server.close());

  test('a template makes a server with its channels, and the creator’s other sessions hear of it', async () => {
    const templates = await call(server, 'GET', '/templates', { token: owner.accessToken });
    assert.equal(templates.status, 200);
    assert.ok(templates.body.length >= 2);
    const code = templates.body[0].code;
    assert.deepEqual(
      (await call(server, 'GET', `/templates/${code}`, { token: owner.accessToken })).body,
      templates.body[0],
    );

    const otherSession = await connectHub(server, owner.accessToken);
    try {
      const applied = await call(server, 'POST', `/templates/${code}/apply`, {
        token: owner.accessToken,
        body: { serverName: '  Night Owls  ' },
      });
      assert.equal(applied.status, 200);
      assert.equal(applied.body.name, 'Night Owls');
      assert.deepEqual(await otherSession.next('ServerCreated'), { serverId: applied.body.id });

      const listed = await call(server, 'GET', '/servers', { token: owner.accessToken });
      assert.deepEqual(
        listed.body.map((s: any) => s.name),
        ['Night Owls'],
      );
      const channels = await call(server, 'GET', `/servers/${applied.body.id}/channels`, { token: owner.accessToken });
      assert.ok(channels.body.filter((c: any) => c.type === 'text').length >= 2);
      assert.ok(channels.body.some((c: any) => c.type === 'voice'));

      const plain = await call(server, 'POST', '/servers', { token: owner.accessToken, body: { name: 'Plain' } });
      assert.deepEqual(await otherSession.next('ServerCreated', (p) => p.serverId === plain.body.id), {
        serverId: plain.body.id,
      });
    } finally {
      await otherSession.stop();
    }
  });

  test('unknown templates and bad names are refused, never a failure of the service', async () => {
    const cases: Array<[string, string, unknown, number]> = [
      ['GET', '/templates/nope', undefined, 404],
      ['GET', '/templates/%2e%2e', undefined, 404],
      ['POST', '/templates/nope/apply', { serverName: 'x' }, 404],
      ['POST', '/templates/gaming/apply', { serverName: '   ' }, 400],
      ['POST', '/templates/gaming/apply', { serverName: 'x'.repeat(101) }, 400],
      ['POST', '/templates/gaming/apply', { serverName: 42 }, 400],
      ['POST', '/templates/gaming/apply', [], 400],
    ];
    for (const [method, path, body, status] of cases) {
      const result = await call(server, method, path, { token: owner.accessToken, body });
      assert.equal(result.status, status, `${method} ${path} ${JSON.stringify(body)}`);
    }
  });
});

describe('the public directory', () => {
  let server: TestServer;
  let owner: Account, moderator: Account, visitor: Account;
  let serverId: string;

  const review = (body: Record<string, unknown>) => call(server, 'POST', '/dev/directory/review', { body });
  const browse = (query = '', who = visitor) => call(server, 'GET', `/directory${query}`, { token: who.accessToken });
  const apply = (body: unknown, who = owner) =>
    call(server, 'POST', `/servers/${serverId}/directory`, { token: who.accessToken, body });

  before(async () => {
    server = await startTestServer();
    [owner, moderator, visitor] = await Promise.all([
      register(server, 'lister'),
      register(server, 'helper'),
      register(server, 'seeker'),
    ]);
    ({ serverId } = await createServerWithChannel(server, owner, 'Pixel Guild'));
    await joinServer(server, owner, moderator, serverId);
  });
  after(() => server.close());

  test('an application waits for review, then lists the server with a permanent invite', async () => {
    assert.equal(
      (await call(server, 'GET', `/servers/${serverId}/directory`, { token: owner.accessToken })).status,
      404,
    );

    const sent = await apply({ category: 'oyun', description: '  Retro games  ', tags: ['pixel', 'retro'] });
    assert.equal(sent.status, 200);
    assert.deepEqual(sent.body, {
      category: 'oyun',
      description: 'Retro games',
      tags: ['pixel', 'retro'],
      status: 'Pending',
      reviewNote: null,
      canResubmitAt: null,
    });
    assert.deepEqual((await browse()).body, { entries: [], categories: [] });

    assert.equal((await review({ serverId, status: 'Approved' })).status, 200);
    const listed = await browse();
    assert.deepEqual(listed.body.categories, ['oyun']);
    const [entry] = listed.body.entries;
    assert.equal(entry.serverId, serverId);
    assert.equal(entry.isMember, false);
    assert.deepEqual(entry.tags, ['pixel', 'retro']);
    assert.equal((await browse('', owner)).body.entries[0].isMember, true);

    const invite = await call(server, 'GET', `/invites/${entry.joinInviteCode}`, { token: visitor.accessToken });
    assert.equal(invite.body.expiresAt, null);
    assert.equal(invite.body.serverId, serverId);

    const filters: Array<[string, number]> = [
      ['?category=oyun', 1],
      ['?category=muzik', 0],
      ['?q=PIXEL', 1],
      ['?q=retro%20games', 1],
      ['?q=%25', 0],
      ['?q=guild&category=oyun', 1],
      ['?q=nothing-like-it', 0],
    ];
    for (const [query, count] of filters) assert.equal((await browse(query)).body.entries.length, count, query);

    // Approving again keeps the invite people already hold.
    await apply({ category: 'oyun', description: 'Retro games', tags: [] });
    await review({ serverId, status: 'Approved' });
    assert.equal((await browse()).body.entries[0].joinInviteCode, entry.joinInviteCode);
  });

  test('a rejection can lock a new application until its date; withdrawing removes the listing', async () => {
    const locked = await review({ serverId, status: 'Rejected', reviewNote: 'Too short', resubmitAfterMinutes: 60 });
    assert.equal(locked.body.reviewNote, 'Too short');
    assert.ok(Date.parse(locked.body.canResubmitAt) > Date.now());
    assert.deepEqual((await browse()).body.entries, []);
    assert.equal((await apply({ category: 'oyun', description: 'Again' })).status, 409);

    await review({ serverId, status: 'Rejected', reviewNote: null });
    assert.equal((await apply({ category: 'muzik', description: 'Again' })).body.status, 'Pending');

    const withdrawn = await call(server, 'DELETE', `/servers/${serverId}/directory`, { token: owner.accessToken });
    assert.equal(withdrawn.status, 204);
    assert.equal(
      (await call(server, 'GET', `/servers/${serverId}/directory`, { token: owner.accessToken })).status,
      404,
    );
    assert.equal(
      (await call(server, 'DELETE', `/servers/${serverId}/directory`, { token: owner.accessToken })).status,
      404,
    );
  });

  test('only managers of the server apply; hostile input is refused, never a failure of the service', async () => {
    assert.equal((await apply({ category: 'oyun', description: 'Mine' }, moderator)).status, 403);
    assert.equal((await apply({ category: 'oyun', description: 'Mine' }, visitor)).status, 404);
    const cases: Array<[string, string, unknown, number | number[]]> = [
      ['POST', `/servers/${serverId}/directory`, { category: 'casino', description: 'x' }, 400],
      ['POST', `/servers/${serverId}/directory`, { category: 'oyun', description: '   ' }, 400],
      ['POST', `/servers/${serverId}/directory`, { category: 'oyun', description: 'x'.repeat(301) }, 400],
      ['POST', `/servers/${serverId}/directory`, { category: 'oyun', description: 'x', tags: 'a,b' }, 400],
      ['POST', `/servers/${serverId}/directory`, { category: 'oyun', description: 'x', tags: [1] }, 400],
      ['POST', `/servers/${serverId}/directory`, { category: 'oyun', description: 'x', tags: Array(6).fill('a') }, 400],
      ['POST', `/servers/${serverId}/directory`, { category: 'oyun', description: 'x', tags: ['y'.repeat(33)] }, 400],
      ['POST', `/servers/${serverId}/directory`, 'text', 400],
      // A malformed id is refused as such or as a missing server.
      ['POST', '/servers/%00/directory', { category: 'oyun', description: 'x' }, [400, 404]],
      ['GET', '/servers/missing/directory', undefined, 404],
      ['GET', '/directory?category=casino', undefined, 400],
      ['GET', `/directory?q=${'q'.repeat(101)}`, undefined, 400],
      ['GET', '/directory?category=oyun&category=muzik', undefined, 400],
    ];
    for (const [method, path, body, status] of cases) {
      const result = await call(server, method, path, { token: owner.accessToken, body });
      assert.ok([status].flat().includes(result.status), `${method} ${path} ${JSON.stringify(body)}: ${result.status}`);
    }
    const reviews: Array<[unknown, number]> = [
      [{ serverId, status: 'Pending' }, 400],
      [{ serverId, status: 'Approved', resubmitAfterMinutes: -1 }, 400],
      [{ serverId: 'missing', status: 'Approved' }, 404],
      [{ status: 'Approved' }, 404],
    ];
    for (const [body, status] of reviews)
      assert.equal((await review(body as any)).status, status, JSON.stringify(body));
  });
});
