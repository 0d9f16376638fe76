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

describe('reactions', () => {
  let server: TestServer;
  let owner: Account;
  let member: Account;
  let channelId: string;
  let memberHub: HubClient;
  before(async () => {
    server = await startTestServer();
    owner = await register(server, 'reactor');
    member = await register(server, 'watcher');
    const created = await createServerWithChannel(server, owner);
    channelId = created.channelId;
    await joinServer(server, owner, member, created.serverId);
    memberHub = await connectHub(server, member.accessToken);
    memberHub.connection.on('MessageReactionUpdated', () => undefined);
    await memberHub.connection.invoke('JoinChannel', channelId);
  });
  after(async () => {
    await memberHub.stop();
    await server.close();
  });

  test("a reaction answers with the caller's view and reaches the channel as a broadcast", async () => {
    const posted = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: owner.accessToken,
      body: { content: 'vote' },
    });
    const path = `/channels/${channelId}/messages/${posted.body.id}/reactions/me`;
    const updated = new Promise<any>((resolve) => memberHub.connection.on('MessageReactionUpdated', resolve));

    const added = await call(server, 'PUT', path, { token: owner.accessToken, body: { unicodeEmoji: '👍' } });
    assert.equal(added.status, 200);
    assert.deepEqual(added.body.reactions, [
      { key: '👍', kind: 'unicode', unicodeEmoji: '👍', customEmoji: null, count: 1, reactedByCurrentUser: true },
    ]);
    const event = await updated;
    assert.equal(event.messageId, posted.body.id);
    assert.equal(event.channelId, channelId);
    assert.deepEqual(
      event.reactions.map((r: any) => [r.key, r.count, r.reactedByCurrentUser]),
      [['👍', 1, false]],
    );

    await call(server, 'PUT', path, { token: member.accessToken, body: { unicodeEmoji: '👍' } });
    const page = await call(server, 'GET', `/channels/${channelId}/messages`, { token: member.accessToken });
    const listed = page.body.messages.find((m: any) => m.id === posted.body.id);
    assert.deepEqual(
      listed.reactions.map((r: any) => [r.key, r.count, r.reactedByCurrentUser]),
      [['👍', 2, true]],
    );

    const removed = await call(server, 'DELETE', path, { token: owner.accessToken, body: { unicodeEmoji: '👍' } });
    assert.deepEqual(
      removed.body.reactions.map((r: any) => [r.count, r.reactedByCurrentUser]),
      [[1, false]],
    );
  });

  test('only emoji are taken, and clearing needs the right to manage reactions', async () => {
    const posted = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: owner.accessToken,
      body: { content: 'x' },
    });
    const base = `/channels/${channelId}/messages/${posted.body.id}/reactions`;
    for (const body of [{ unicodeEmoji: 'abc' }, { unicodeEmoji: '' }, {}, { customEmojiId: 'e1' }]) {
      const refused = await call(server, 'PUT', `${base}/me`, { token: owner.accessToken, body });
      assert.equal(refused.status, 400, JSON.stringify(body));
    }
    assert.equal((await call(server, 'DELETE', base, { token: member.accessToken })).status, 403);
    assert.equal((await call(server, 'DELETE', base, { token: owner.accessToken })).status, 204);
  });

  test('conversation reactions reach every member', async () => {
    const opened = await call(server, 'POST', `/conversations/direct/${member.id}`, { token: owner.accessToken });
    const conversationId = opened.body.id;
    const posted = await call(server, 'POST', `/conversations/${conversationId}/messages`, {
      token: owner.accessToken,
      body: { content: 'hi' },
    });
    const updated = new Promise<any>((resolve) =>
      memberHub.connection.on('ConversationMessageReactionUpdated', resolve),
    );
    const added = await call(
      server,
      'PUT',
      `/conversations/${conversationId}/messages/${posted.body.id}/reactions/me`,
      {
        token: owner.accessToken,
        body: { unicodeEmoji: '🎉' },
      },
    );
    assert.equal(added.status, 200);
    const event = await updated;
    assert.deepEqual(
      [event.conversationId, event.messageId, event.reactions[0].key],
      [conversationId, posted.body.id, '🎉'],
    );
  });
});
