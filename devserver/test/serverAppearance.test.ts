import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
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

const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3, 4]);

async function postFile(session: { uploadUrl: string; fields: Record<string, string> }, type: string) {
  const form = new FormData();
  for (const [key, value] of Object.entries(session.fields)) form.append(key, value);
  form.append('file', new Blob([PNG], { type }), 'image.png');
  const response = await fetch(session.uploadUrl, { method: 'POST', body: form });
  await response.arrayBuffer();
  assert.ok(response.ok, `upload answered ${response.status}`);
}

describe('server appearance', () => {
  let server: TestServer;
  let owner: Account, member: Account, other: Account;
  let serverId: string, otherServerId: string;

  before(async () => {
    server = await startTestServer();
    [owner, member, other] = await Promise.all([
      register(server, 'looks'),
      register(server, 'looker'),
      register(server, 'rival'),
    ]);
    ({ serverId } = await createServerWithChannel(server, owner, 'Looks'));
    ({ serverId: otherServerId } = await createServerWithChannel(server, other, 'Rival'));
    await joinServer(server, owner, member, serverId);
  });
  after(() => server.close());

  const vanity = (code: unknown, account = owner, id = serverId) =>
    call(server, 'PUT', `/servers/${id}/vanity`, { token: account.accessToken, body: { code } });

  test('the vanity code is checked, lower-cased, joins like an invite and clears with null', async () => {
    await vanity('taken-one', other, otherServerId);
    for (const [code, expected] of [
      ['ab', 'server.vanity_invalid_length'],
      ['x'.repeat(33), 'server.vanity_invalid_length'],
      ['has space', 'server.vanity_invalid_format'],
      ['nö-ascii', 'server.vanity_invalid_format'],
      ['Korvath', 'server.vanity_reserved'],
      ['TAKEN-one', 'server.vanity_taken'],
      [42, 'server.vanity_invalid_format'],
    ] as const) {
      const result = await vanity(code);
      assert.ok(result.status === 400 || result.status === 409, `${code}: ${result.status}`);
      assert.equal(result.body.code, expected, String(code));
    }
    assert.equal((await vanity('cool_crew', member)).status, 403);

    const hub = await connectHub(server, member.accessToken);
    try {
      await hub.connection.invoke('JoinServer', serverId);
      const saved = await vanity('  Cool_Crew ');
      assert.equal(saved.status, 200);
      assert.equal(saved.body.vanityCode, 'cool_crew');
      await hub.next('ServerUpdated', (p) => p.serverId === serverId);
    } finally {
      await hub.stop();
    }
    const newcomer = await register(server, 'newcomer');
    const joined = await call(server, 'POST', '/invites/cool_crew/join', { token: newcomer.accessToken });
    assert.equal(joined.status, 200, JSON.stringify(joined.body));
    assert.equal(joined.body.id, serverId);

    const cleared = await vanity(null);
    assert.equal(cleared.body.vanityCode, null);
    assert.equal((await call(server, 'GET', '/invites/cool_crew', { token: newcomer.accessToken })).status, 404);
  });

  test('an avatar and a banner are uploaded, set and removed by a manager, images only', async () => {
    for (const kind of ['icon', 'background'] as const) {
      const field = kind === 'icon' ? 'iconUrl' : 'backgroundUrl';
      const base = `/servers/${serverId}/${kind}`;
      const body = { fileName: 'image.png', contentType: 'image/png', size: PNG.length };
      const text = await call(server, 'POST', `${base}/upload-session`, {
        token: owner.accessToken,
        body: { ...body, contentType: 'text/plain' },
      });
      assert.equal(text.body.code, 'moderation.server_media_invalid');
      assert.equal(
        (await call(server, 'POST', `${base}/upload-session`, { token: member.accessToken, body })).status,
        403,
      );

      const session = (await call(server, 'POST', `${base}/upload-session`, { token: owner.accessToken, body })).body;
      await postFile(session, 'image/png');
      // Another user's upload, or one made for the other image, cannot be used here.
      const foreign = (
        await call(server, 'POST', `/servers/${otherServerId}/${kind}/upload-session`, {
          token: other.accessToken,
          body,
        })
      ).body;
      await postFile(foreign, 'image/png');
      const misused = await call(server, 'POST', `${base}/complete`, {
        token: owner.accessToken,
        body: { objectKey: foreign.objectKey },
      });
      assert.equal(misused.body.code, 'moderation.server_media_invalid');

      const done = await call(server, 'POST', `${base}/complete`, {
        token: owner.accessToken,
        body: { objectKey: session.objectKey },
      });
      assert.equal(done.status, 200, JSON.stringify(done.body));
      assert.match(done.body[field], /\/storage\/files\//);
      assert.equal((await fetch(done.body[field])).status, 200);

      const removed = await call(server, 'DELETE', base, { token: owner.accessToken });
      assert.equal(removed.body[field], null);
    }
  });
});

describe('the public invite page', () => {
  let server: TestServer;
  before(async () => {
    const dist = mkdtempSync(join(tmpdir(), 'korvath-web-'));
    writeFileSync(join(dist, 'index.html'), '<!doctype html><title>Korvath</title>');
    server = await startTestServer({ webDist: dist });
  });
  after(() => server.close());

  test('sends a shared link to the client with the code, and nothing else', async () => {
    for (const locale of ['en', 'tr']) {
      const page = await fetch(`${server.origin}/${locale}/invite/AbC_12-3`, { redirect: 'manual' });
      assert.equal(page.status, 302);
      assert.equal(page.headers.get('location'), '/?invite=AbC_12-3');
    }
    for (const path of ['/de/invite/AbC123', '/en/invite/%0d%0aSet-Cookie:x', '/en/invite/a%2F..%2Fb']) {
      const page = await fetch(`${server.origin}${path}`, { redirect: 'manual' });
      assert.equal(page.status, 404, path);
    }
  });
});
