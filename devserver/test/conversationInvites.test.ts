import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  call,
  createServerWithChannel,
  joinServer,
  register,
  startTestServer,
  type Account,
  type TestServer,
} from './helpers.js';

describe('invites sent as direct messages and conversation link previews', () => {
  let server: TestServer;
  let ana: Account, ben: Account, cem: Account;
  let serverId: string;

  before(async () => {
    server = await startTestServer();
    [ana, ben, cem] = await Promise.all(['ana', 'ben', 'cem'].map((n) => register(server, n)));
    ({ serverId } = await createServerWithChannel(server, ana, 'Invite target'));
    await joinServer(server, ana, cem, serverId);
  });
  after(() => server.close());

  test('an invite lands as a message in the direct conversation; members and blocked people are refused', async () => {
    const sent = await call(server, 'POST', `/servers/${serverId}/invites/direct-messages`, {
      token: ana.accessToken,
      body: { targetUserId: ben.id },
    });
    assert.equal(sent.status, 200);
    const { invite, conversationId } = sent.body;
    const hours = (Date.parse(invite.expiresAt) - Date.now()) / 3_600_000;
    assert.ok(hours > 23.9 && hours <= 24, `expires in a day, not ${hours} h`);

    const page = await call(server, 'GET', `/conversations/${conversationId}/messages`, { token: ben.accessToken });
    const last = page.body.messages.at(-1);
    assert.deepEqual([last.authorId, last.content], [ana.id, `korvath-invite:${invite.code}`]);
    const lookup = await call(server, 'GET', `/invites/${invite.code}`, { token: ben.accessToken });
    assert.equal(lookup.body.serverId, serverId);

    const member = await call(server, 'POST', `/servers/${serverId}/invites/direct-messages`, {
      token: ana.accessToken,
      body: { targetUserId: cem.id },
    });
    assert.deepEqual([member.status, member.body.code], [409, 'invites.target_already_member']);

    const outsider = await call(server, 'POST', `/servers/${serverId}/invites/direct-messages`, {
      token: ben.accessToken,
      body: { targetUserId: ana.id },
    });
    assert.equal(outsider.status, 404, 'only members of the server may invite to it');

    await call(server, 'POST', '/friends/blocks', { token: ben.accessToken, body: { targetUserId: ana.id } });
    const before = await call(server, 'GET', `/servers/${serverId}/invites`, { token: ana.accessToken });
    const blocked = await call(server, 'POST', `/servers/${serverId}/invites/direct-messages`, {
      token: ana.accessToken,
      body: { targetUserId: ben.id },
    });
    assert.deepEqual([blocked.status, blocked.body.code], [403, 'messages.direct_message_blocked']);
    const afterwards = await call(server, 'GET', `/servers/${serverId}/invites`, { token: ana.accessToken });
    assert.equal(afterwards.body.length, before.body.length, 'a refused invite leaves no invite behind');
  });

  test('conversation messages keep the link preview unless it was suppressed', async () => {
    const opened = await call(server, 'POST', `/conversations/direct/${cem.id}`, { token: ana.accessToken });
    const path = `/conversations/${opened.body.id}/messages`;
    const linkPreview = { url: 'https://example.com/a', title: 'Example A' };
    const kept = await call(server, 'POST', path, {
      token: ana.accessToken,
      body: { content: 'see https://example.com/a', linkPreview },
    });
    const dropped = await call(server, 'POST', path, {
      token: ana.accessToken,
      body: { content: 'see https://example.com/a', linkPreview, suppressLinkPreview: true },
    });
    assert.equal(kept.body.linkPreview.title, 'Example A');
    assert.equal(dropped.body.linkPreview, null);
    const page = await call(server, 'GET', path, { token: cem.accessToken });
    const byId = new Map(page.body.messages.map((m: any) => [m.id, m.linkPreview?.title ?? null]));
    assert.deepEqual([byId.get(kept.body.id), byId.get(dropped.body.id)], ['Example A', null]);
  });
});
