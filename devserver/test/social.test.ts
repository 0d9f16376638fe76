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
      assert.deepEqual(
        search.body.map((r: any) => [r.username, r.relationshipState]),
        [['ben', 'none']],
      );
      const wildcard = await call(server, 'GET', '/friends/search?q=%25%25', { token: ana.accessToken });
      assert.deepEqual(wildcard.body, [], 'LIKE wildcards in the query match literally');

      const sent = await call(server, 'POST', '/friends/requests', {
        token: ana.accessToken,
        body: { targetUserId: ben.id },
      });
      assert.equal(sent.status, 200);
      const notification = await benHub.next('NotificationCreated', (n) => n.type === 'friend_request_received');
      await benHub.next('FriendshipUpdated');
      const incoming = (await call(server, 'GET', '/friends', { token: ben.accessToken })).body.incomingRequests;
      assert.deepEqual(
        incoming.map((r: any) => [r.friendshipId, r.user.userId]),
        [[notification.friendshipId, ana.id]],
      );

      const stranger = await call(server, 'POST', `/friends/requests/${notification.friendshipId}/accept`, {
        token: cem.accessToken,
      });
      assert.equal(stranger.status, 404, 'only the addressee may accept');
      assert.equal(
        (
          await call(server, 'POST', `/friends/requests/${notification.friendshipId}/accept`, {
            token: ben.accessToken,
          })
        ).status,
        200,
      );
      await anaHub.next('NotificationCreated', (n) => n.type === 'friend_request_accepted');
      const friends = (await call(server, 'GET', '/friends', { token: ana.accessToken })).body.friends;
      assert.deepEqual(
        friends.map((f: any) => [f.userId, f.status]),
        [[ben.id, 'online']],
      );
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
    await expectPresence('online', async () => {
      benHub = await connectHub(server, ben.accessToken);
    });
    await expectPresence('dnd', setStatus('dnd'));
    await expectPresence('offline', setStatus('invisible'));
    const friends = (await call(server, 'GET', '/friends', { token: ana.accessToken })).body.friends;
    assert.equal(friends[0].status, 'offline');
    await expectPresence('online', setStatus(null));
    await expectPresence('offline', () => benHub!.stop());
  });

  test('people search shows presence only to those who may see the profile', async () => {
    const [zed, yan, xia] = await Promise.all(['zed', 'yan', 'xia'].map((n) => register(server, n)));
    const { serverId } = await createServerWithChannel(server, zed);
    await joinServer(server, zed, xia, serverId);
    const zedHub = await connectHub(server, zed.accessToken);
    try {
      for (const [viewer, profileStatus, searchStatus] of [
        [yan, 404, 'offline'],
        [xia, 200, 'online'],
      ] as const) {
        const profile = await call(server, 'GET', `/users/${zed.id}/profile`, { token: viewer.accessToken });
        assert.equal(profile.status, profileStatus, viewer.username);
        const found = await call(server, 'GET', '/friends/search?q=zed', { token: viewer.accessToken });
        assert.deepEqual(
          found.body.map((r: any) => [r.username, r.status]),
          [['zed', searchStatus]],
          viewer.username,
        );
      }
    } finally {
      await zedHub.stop();
    }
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
      assert.equal(
        (await call(server, 'GET', `/conversations/${conversationId}`, { token: cem.accessToken })).status,
        404,
      );
      assert.equal(
        (await call(server, 'GET', `/conversations/${conversationId}/messages`, { token: cem.accessToken })).status,
        404,
      );

      const sent = await call(server, 'POST', `/conversations/${conversationId}/messages`, {
        token: ana.accessToken,
        body: { content: 'hi ben' },
      });
      assert.equal(sent.body.conversationId, conversationId);
      for (const hub of [anaHub, benHub]) await hub.next('ConversationMessageCreated', (m) => m.id === sent.body.id);
      assert.equal(
        anaHub.events.get('ConversationMessageCreated')!.filter((m: any) => m.id === sent.body.id).length,
        1,
        'a client in the conversation group and the user group gets the event once',
      );
      const page = await call(server, 'GET', `/conversations/${conversationId}/messages?limit=1`, {
        token: ben.accessToken,
      });
      assert.deepEqual(
        page.body.messages.map((m: any) => m.content),
        ['hi ben'],
      );
      assert.equal(page.body.hasMore, false);
      assert.equal(cemHub.events.get('ConversationMessageCreated'), undefined);

      await call(server, 'POST', '/friends/blocks', { token: ben.accessToken, body: { targetUserId: ana.id } });
      const blocked = await call(server, 'POST', `/conversations/${conversationId}/messages`, {
        token: ana.accessToken,
        body: { content: 'still there?' },
      });
      assert.equal(blocked.status, 403);
      assert.equal(blocked.body.code, 'messages.direct_message_blocked');
    } finally {
      await Promise.all([benHub.stop(), cemHub.stop()]);
    }
  });

  const ask = (from: Account, to: Account) =>
    call(server, 'POST', '/friends/requests', { token: from.accessToken, body: { targetUserId: to.id } });
  const befriend = async (a: Account, b: Account) => {
    const sent = await ask(a, b);
    await call(server, 'POST', `/friends/requests/${sent.body.id}/accept`, { token: b.accessToken });
  };

  test('a request is refused or withdrawn only by its own side, a friendship ends once, a block is lifted once', async () => {
    const [dan, eve] = await Promise.all(['dan', 'eve'].map((n) => register(server, n)));
    const refuse = (id: string, who: Account) =>
      call(server, 'POST', `/friends/requests/${id}/reject`, { token: who.accessToken });
    const withdraw = (id: string, who: Account) =>
      call(server, 'DELETE', `/friends/requests/${id}`, { token: who.accessToken });
    const first = await ask(dan, eve);
    assert.equal((await refuse(first.body.id, dan)).status, 404, 'only the addressee refuses');
    assert.equal((await refuse(first.body.id, eve)).status, 204);
    assert.equal((await refuse(first.body.id, eve)).body.code, 'friends.request_not_found');
    const second = await ask(dan, eve);
    assert.deepEqual([second.status, second.body.status], [200, 'pending'], 'a refused request may be sent again');
    assert.equal((await withdraw(second.body.id, eve)).status, 404, 'only the requester withdraws');
    assert.equal((await withdraw(second.body.id, dan)).status, 204);
    assert.deepEqual((await call(server, 'GET', '/friends', { token: eve.accessToken })).body.incomingRequests, []);

    await befriend(dan, eve);
    const unfriend = () => call(server, 'DELETE', `/friends/${eve.id}`, { token: dan.accessToken });
    assert.equal((await unfriend()).status, 204);
    assert.equal((await unfriend()).body.code, 'friends.not_friends');

    const unblock = () => call(server, 'DELETE', `/friends/blocks/${eve.id}`, { token: dan.accessToken });
    assert.equal((await unblock()).body.code, 'friends.block_not_found');
    assert.equal(
      (await call(server, 'POST', '/friends/blocks', { token: dan.accessToken, body: { targetUserId: eve.id } }))
        .status,
      200,
    );
    const danView = (await call(server, 'GET', '/friends', { token: dan.accessToken })).body;
    const eveView = (await call(server, 'GET', '/friends', { token: eve.accessToken })).body;
    assert.deepEqual(
      [danView.blockedUsers.map((u: any) => u.userId), eveView.blockedByUsers.map((u: any) => u.userId)],
      [[eve.id], [dan.id]],
    );
    const search = (who: Account, q: string) =>
      call(server, 'GET', `/friends/search?q=${q}`, { token: who.accessToken });
    assert.deepEqual(
      (await search(dan, 'eve')).body.map((r: any) => r.relationshipState),
      ['blocked'],
    );
    assert.deepEqual((await search(eve, 'dan')).body, [], 'a blocker does not show in the search of the one blocked');
    assert.equal((await ask(eve, dan)).status, 404);
    assert.equal((await unblock()).status, 204);
    assert.equal((await unblock()).status, 404);
  });

  test('groups take friends only; a member renames it, adding people turns a direct conversation into a group', async () => {
    const [gil, hal, ivy] = await Promise.all(['gil', 'hal', 'ivy'].map((n) => register(server, n)));
    await befriend(gil, hal);
    await befriend(gil, ivy);
    const strangers = await call(server, 'POST', '/conversations/group', {
      token: hal.accessToken,
      body: { memberUserIds: [ivy.id], name: 'x' },
    });
    assert.equal(strangers.body.code, 'voice.conversation_participant_unavailable');
    const group = await call(server, 'POST', '/conversations/group', {
      token: gil.accessToken,
      body: { memberUserIds: [hal.id], name: ' Trio ' },
    });
    assert.deepEqual([group.body.type, group.body.name], ['group', 'Trio']);
    assert.deepEqual(
      group.body.members.map((m: any) => [m.userId, m.isOwner]).sort(),
      [
        [gil.id, true],
        [hal.id, false],
      ].sort(),
    );
    const renamed = await call(server, 'PATCH', `/conversations/${group.body.id}`, {
      token: hal.accessToken,
      body: { name: 'Duo' },
    });
    assert.equal(renamed.body.name, 'Duo');

    const direct = await call(server, 'POST', `/conversations/direct/${hal.id}`, { token: gil.accessToken });
    assert.equal(
      (await call(server, 'PATCH', `/conversations/${direct.body.id}`, { token: gil.accessToken, body: { name: 'x' } }))
        .status,
      400,
    );
    const added = await call(server, 'POST', `/conversations/${direct.body.id}/members`, {
      token: gil.accessToken,
      body: { userIds: [ivy.id] },
    });
    assert.deepEqual([added.body.type, added.body.members.length], ['group', 3]);
    assert.ok(added.body.members.some((m: any) => m.userId === gil.id && m.isOwner));
    const ivyNotifications = (await call(server, 'GET', '/notifications', { token: ivy.accessToken })).body;
    assert.ok(
      ivyNotifications.some((n: any) => n.type === 'conversation_member_added' && n.conversationId === direct.body.id),
    );
    assert.ok(
      (await call(server, 'GET', '/conversations', { token: ivy.accessToken })).body.some(
        (c: any) => c.id === direct.body.id,
      ),
    );
  });

  test('only the author edits or deletes a conversation message; a deletion takes back its unread notification', async () => {
    const [jan, kim] = await Promise.all(['jan', 'kim'].map((n) => register(server, n)));
    const conversation = await call(server, 'POST', `/conversations/direct/${kim.id}`, { token: jan.accessToken });
    const base = `/conversations/${conversation.body.id}/messages`;
    const sent = await call(server, 'POST', base, { token: jan.accessToken, body: { content: 'draft' } });
    const path = `${base}/${sent.body.id}`;
    const kimNotifications = async () =>
      (await call(server, 'GET', '/notifications', { token: kim.accessToken })).body.filter(
        (n: any) => n.conversationMessageId === sent.body.id,
      );
    assert.equal((await kimNotifications()).length, 1);
    assert.equal(
      (await call(server, 'PATCH', path, { token: kim.accessToken, body: { content: 'mine' } })).status,
      403,
    );
    const edited = await call(server, 'PATCH', path, { token: jan.accessToken, body: { content: ' final ' } });
    assert.equal(edited.body.content, 'final');
    assert.ok(edited.body.editedAt);
    assert.equal((await call(server, 'DELETE', path, { token: kim.accessToken })).status, 403);
    assert.equal((await call(server, 'DELETE', path, { token: jan.accessToken })).status, 204);
    assert.deepEqual(await kimNotifications(), []);
    assert.equal(
      (await call(server, 'PATCH', path, { token: jan.accessToken, body: { content: 'again' } })).status,
      404,
    );
    assert.deepEqual((await call(server, 'GET', base, { token: kim.accessToken })).body.messages, []);
    assert.equal(
      (await call(server, 'GET', `/conversations/${conversation.body.id}`, { token: kim.accessToken })).body
        .lastMessage,
      null,
    );
  });
});
