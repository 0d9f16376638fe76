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
  type HubClient,
  type TestServer,
} from './helpers.js';

describe('message history, edits, forwards, pins, polls and previews', () => {
  let server: TestServer;
  let owner: Account;
  let member: Account;
  let serverId: string;
  let channelId: string;
  let memberHub: HubClient;
  const post = (content: string, extra: Record<string, unknown> = {}, who = owner) =>
    call(server, 'POST', `/channels/${channelId}/messages`, { token: who.accessToken, body: { content, ...extra } });

  before(async () => {
    server = await startTestServer();
    owner = await register(server, 'historian');
    member = await register(server, 'reader');
    ({ serverId, channelId } = await createServerWithChannel(server, owner));
    await joinServer(server, owner, member, serverId);
    memberHub = await connectHub(server, member.accessToken);
    await memberHub.connection.invoke('JoinChannel', channelId);
  });
  after(async () => {
    await memberHub.stop();
    await server.close();
  });

  test('pages towards newer messages after a context jump', async () => {
    const ids: string[] = [];
    for (let i = 0; i < 8; i++) ids.push((await post(`n${i}`)).body.id);
    const context = await call(server, 'GET', `/channels/${channelId}/messages/${ids[2]}/context?before=1&after=2`, {
      token: member.accessToken,
    });
    assert.deepEqual(
      context.body.messages.map((m: any) => m.content),
      ['n1', 'n2', 'n3', 'n4'],
    );
    assert.equal(context.body.hasNewer, true);

    const newer = await call(server, 'GET', `/channels/${channelId}/messages?after=${ids[4]}&limit=2`, {
      token: member.accessToken,
    });
    assert.deepEqual(
      newer.body.messages.map((m: any) => m.content),
      ['n5', 'n6'],
    );
    assert.equal(newer.body.hasNewer, true);
    const last = await call(server, 'GET', `/channels/${channelId}/messages?after=${ids[6]}&limit=2`, {
      token: member.accessToken,
    });
    assert.deepEqual(
      last.body.messages.map((m: any) => m.content),
      ['n7'],
    );
    assert.equal(last.body.hasNewer, false);
  });

  test('an edit keeps the previous text as a revision', async () => {
    const id = (await post('first draft')).body.id;
    const path = `/channels/${channelId}/messages/${id}`;
    await call(server, 'PATCH', path, { token: owner.accessToken, body: { content: 'second draft' } });
    const edited = await call(server, 'PATCH', path, { token: owner.accessToken, body: { content: 'final' } });
    assert.equal(edited.body.content, 'final');
    assert.ok(edited.body.editedAt);
    const revisions = await call(server, 'GET', `${path}/revisions`, { token: member.accessToken });
    assert.deepEqual(
      revisions.body.map((r: any) => r.content),
      ['second draft', 'first draft'],
    );
  });

  test('forwards a copy with its banner to at most five text channels the caller may write in', async () => {
    const other = await call(server, 'POST', `/servers/${serverId}/channels`, {
      token: owner.accessToken,
      body: { name: 'elsewhere', type: 'text' },
    });
    assert.equal(other.status, 200, JSON.stringify(other.body));
    const id = (await post('worth sharing')).body.id;
    const path = `/channels/${channelId}/messages/${id}/forward`;
    const tooMany = await call(server, 'POST', path, {
      token: owner.accessToken,
      body: { targetChannelIds: ['a', 'b', 'c', 'd', 'e', 'f'] },
    });
    assert.equal(tooMany.status, 400);
    const toSelf = await call(server, 'POST', path, {
      token: owner.accessToken,
      body: { targetChannelIds: [channelId] },
    });
    assert.equal(toSelf.status, 403);

    const done = await call(server, 'POST', path, {
      token: owner.accessToken,
      body: { targetChannelIds: [other.body.id] },
    });
    assert.equal(done.status, 204);
    const page = await call(server, 'GET', `/channels/${other.body.id}/messages`, { token: owner.accessToken });
    const copy = page.body.messages.at(-1);
    assert.equal(copy.content, 'worth sharing');
    assert.deepEqual(copy.forwardedFrom, { authorDisplayName: 'HISTORIAN', channelName: 'general' });
  });

  test('pins need the right to manage messages and show in the record and the pin list', async () => {
    const id = (await post('pin me')).body.id;
    const path = `/channels/${channelId}/messages/${id}/pin`;
    assert.equal((await call(server, 'PUT', path, { token: member.accessToken })).status, 403);
    const pinned = await call(server, 'PUT', path, { token: owner.accessToken });
    assert.ok(pinned.body.pinnedAt);
    const pins = await call(server, 'GET', `/channels/${channelId}/pins`, { token: member.accessToken });
    assert.deepEqual(
      pins.body.map((m: any) => m.id),
      [id],
    );
    const unpinned = await call(server, 'DELETE', path, { token: owner.accessToken });
    assert.equal(unpinned.body.pinnedAt, null);
  });

  test("poll votes are counted per option and pushed with each receiver's own marks", async () => {
    const poll = { question: 'Lunch?', options: ['Pizza', 'Soup'], multipleChoice: false, durationHours: 24 };
    assert.equal((await post('', { poll: { ...poll, options: ['Yes', 'yes'] } })).status, 400);
    const created = await post('', { poll });
    assert.equal(created.status, 200);
    const [pizza, soup] = created.body.poll.options;
    const votes = `/channels/${channelId}/messages/${created.body.id}/poll/votes`;

    const pushed = memberHub.next('MessageUpdated', (m) => m.id === created.body.id && m.poll.totalVoters === 1);
    assert.equal(
      (await call(server, 'POST', votes, { token: member.accessToken, body: { optionId: pizza.id } })).status,
      204,
    );
    const seen = await pushed;
    assert.deepEqual(
      seen.poll.options.map((o: any) => [o.voteCount, o.votedByCurrentUser]),
      [
        [1, true],
        [0, false],
      ],
    );

    // Single choice: another option moves the vote.
    await call(server, 'POST', votes, { token: member.accessToken, body: { optionId: soup.id } });
    const page = await call(server, 'GET', `/channels/${channelId}/messages`, { token: owner.accessToken });
    const listed = page.body.messages.find((m: any) => m.id === created.body.id);
    assert.deepEqual(
      listed.poll.options.map((o: any) => [o.voteCount, o.votedByCurrentUser]),
      [
        [0, false],
        [1, false],
      ],
    );
  });

  test('reaction details list who reacted', async () => {
    const id = (await post('react')).body.id;
    const base = `/channels/${channelId}/messages/${id}/reactions`;
    await call(server, 'PUT', `${base}/me`, { token: owner.accessToken, body: { unicodeEmoji: '🔥' } });
    await call(server, 'PUT', `${base}/me`, { token: member.accessToken, body: { unicodeEmoji: '🔥' } });
    const details = await call(server, 'GET', `${base}/details?unicodeEmoji=${encodeURIComponent('🔥')}`, {
      token: member.accessToken,
    });
    assert.equal(details.body.reactions[0].count, 2);
    assert.deepEqual(
      details.body.reactions[0].users.map((u: any) => [u.username, u.isCurrentUser]),
      [
        ['historian', false],
        ['reader', true],
      ],
    );
  });

  test("link previews come only from the service's own test pages", async () => {
    const own = `${server.origin}/test-pages/release-notes`;
    const resolved = await call(server, 'POST', '/link-previews/resolve', {
      token: member.accessToken,
      body: { url: own },
    });
    assert.equal(resolved.body.siteName, 'Korvath Blog');
    for (const url of [
      'http://127.0.0.1:1/test-pages/release-notes',
      `${server.origin}/api/health`,
      'http://169.254.169.254/',
      'file:///etc/passwd',
    ]) {
      const refused = await call(server, 'POST', '/link-previews/resolve', {
        token: member.accessToken,
        body: { url },
      });
      assert.equal(refused.status, 404, url);
    }
    const sent = await post(`read ${own}.`);
    assert.equal(sent.body.linkPreview.title, 'Korvath 0.2 release notes');
    const page = await fetch(own);
    assert.match(await page.text(), /<h1>Korvath 0\.2 release notes<\/h1>/);
  });
});
