import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { call, connectHub, register, startTestServer, type Account, type HubClient, type TestServer } from './helpers.js';

describe('friends, presence and conversations', () => {
  let server: TestServer;
  let ana: Account, ben: Account, cem: Account;
  let anaHub: HubClient;

  before(async () => {
    server = await startTestServer();
    [ana, ben, cem] = await Promise.all(['ana', 'ben', 'cem'].map((n) => register(server, n)));
    anaHub = await connectHub(server, ana.accessToken);
  });
  after(async () => {
    await anaHub.stop();
    await server.close();
  });

  test('a friend request is notified, accepted and shows in both overviews', async () => {
    const benHub = await connectHub(server, ben.accessToken);
    try {
      const search = await call(server, 'GET', '/friends/search?q=be', { token: ana.accessToken });
      assert.deepEqual(search.body.map((r: any) => [r.username, r.relationshipState]), [['ben', 'none']]);
      const wildcard = await call(server, 'GET', '/friends/search?q=%25%25', { token: ana.accessToken });
      assert.deepEqual(wildcard.body, [], 'LIKE wildcards in the query match literally');

      const sent = await call(server, 'POST', '/friends/requests', { token: ana.accessToken, body: { targetUserId: ben.id } });
      assert.equal(sent.status, 200);
      const notification = await benHub.next('NotificationCreated', (n) => n.type === 'friend_request_received');
      await benHub.next('FriendshipUpdated');
      const incoming = (await call(server, 'GET', '/friends', { token: ben.accessToken })).body.incomingRequests;
      assert.deepEqual(incoming.map((r: any) => [r.friendshipId, r.user.userId]), [[notification.friendshipId, ana.id]]);

      const stranger = await call(server, 'POST', `/friends/requests/${notification.friendshipId}/accept`, { token: cem.accessToken });
      assert.equal(stranger.status, 404, 'only the addressee may accept');
      assert.equal((await call(server, 'POST', `/friends/requests/${notification.friendshipId}/accept`, { token: ben.accessToken })).status, 200);
      await anaHub.next('NotificationCreated', (n) => n.type === 'friend_request_accepted');
      const friends = (await call(server, 'GET', '/friends', { token: ana.accessToken })).body.friends;
      assert.deepEqual(friends.map((f: any) => [f.userId, f.status]), [[ben.id, 'online']]);
    } finally {
      await benHub.stop();
    }
  });

  test('presence follows hub connections and invisible reads as offline', async () => {
    // Waits for Ben's presence as Ana sees it to become `status` after the action.
    const expectPresence = async (status: string, action: () => Promise<unknown>) => {
      anaHub.events.delete('FriendPresenceChanged');
      await action();
      await anaHub.next('FriendPresenceChanged', (p) => p.userId === ben.id && p.status === status);
    };
    const setStatus = (manualStatus: string | null) => () =>
      call(server, 'PUT', '/presence/me/status', { token: ben.accessToken, body: { manualStatus } });
    let benHub: HubClient | undefined;
    await expectPresence('online', async () => { benHub = await connectHub(server, ben.accessToken); });
    await expectPresence('dnd', setStatus('dnd'));
    await expectPresence('offline', setStatus('invisible'));
    const friends = (await call(server, 'GET', '/friends', { token: ana.accessToken })).body.friends;
    assert.equal(friends[0].status, 'offline');
    await expectPresence('online', setStatus(null));
    await expectPresence('offline', () => benHub!.stop());
  });

  test('a direct conversation delivers to its members and stays closed to others', async () => {
    const opened = await call(server, 'POST', `/conversations/direct/${ben.id}`, { token: ana.accessToken });
    assert.equal(opened.status, 200);
    const again = await call(server, 'POST', `/conversations/direct/${ana.id}`, { token: ben.accessToken });
    assert.equal(again.body.id, opened.body.id, 'one direct conversation per pair');
    const conversationId = opened.body.id;

    const benHub = await connectHub(server, ben.accessToken);
    const cemHub = await connectHub(server, cem.accessToken);
    try {
      await anaHub.connection.invoke('JoinConversation', conversationId);
      await assert.rejects(cemHub.connection.invoke('JoinConversation', conversationId));
      assert.equal((await call(server, 'GET', `/conversations/${conversationId}`, { token: cem.accessToken })).status, 404);
      assert.equal((await call(server, 'GET', `/conversations/${conversationId}/messages`, { token: cem.accessToken })).status, 404);

      const sent = await call(server, 'POST', `/conversations/${conversationId}/messages`, { token: ana.accessToken, body: { content: 'hi ben' } });
      assert.equal(sent.body.conversationId, conversationId);
      for (const hub of [anaHub, benHub]) await hub.next('ConversationMessageCreated', (m) => m.id === sent.body.id);
      assert.equal(anaHub.events.get('ConversationMessageCreated')!.filter((m: any) => m.id === sent.body.id).length, 1,
        'a client in the conversation group and the user group gets the event once');
      const page = await call(server, 'GET', `/conversations/${conversationId}/messages?limit=1`, { token: ben.accessToken });
      assert.deepEqual(page.body.messages.map((m: any) => m.content), ['hi ben']);
      assert.equal(page.body.hasMore, false);
      assert.equal(cemHub.events.get('ConversationMessageCreated'), undefined);

      await call(server, 'POST', '/friends/blocks', { token: ben.accessToken, body: { targetUserId: ana.id } });
      const blocked = await call(server, 'POST', `/conversations/${conversationId}/messages`, { token: ana.accessToken, body: { content: 'still there?' } });
      assert.equal(blocked.status, 403);
      assert.equal(blocked.body.code, 'messages.direct_message_blocked');
    } finally {
      await Promise.all([benHub.stop(), cemHub.stop()]);
    }
  });
});
