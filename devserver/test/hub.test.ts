import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import WebSocket from 'ws';
import {
  call,
  connectHub,
  createServerWithChannel,
  joinServer,
  register,
  settle,
  startTestServer,
  type Account,
  type HubClient,
  type TestServer,
} from './helpers.js';

const RS = '\u001e';

describe('hub protocol', () => {
  let server: TestServer;
  let account: Account;
  before(async () => {
    server = await startTestServer();
    account = await register(server, 'proto');
  });
  after(() => server.close());

  test('negotiate without a valid token is 401, and the client start fails with it', async () => {
    for (const headers of [{}, { Authorization: 'Bearer nonsense' }] as Record<string, string>[]) {
      const response = await fetch(`${server.origin}/hubs/chat/negotiate?negotiateVersion=1`, {
        method: 'POST',
        headers,
      });
      assert.equal(response.status, 401);
    }
    await assert.rejects(connectHub(server, ''), /401|Unauthorized/);
  });

  /** A raw socket after negotiate, with every received record collected. */
  async function rawSocket() {
    const negotiated = await fetch(`${server.origin}/hubs/chat/negotiate?negotiateVersion=1`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${account.accessToken}` },
    }).then((r) => r.json());
    assert.equal(negotiated.negotiateVersion, 1);
    assert.deepEqual(negotiated.availableTransports[0].transport, 'WebSockets');
    const url = `${server.origin.replace('http', 'ws')}/hubs/chat?id=${negotiated.connectionToken}&access_token=${account.accessToken}`;
    const socket = new WebSocket(url);
    const records: string[] = [];
    socket.on('message', (data) => records.push(...data.toString().split(RS).filter(Boolean)));
    await new Promise((resolve, reject) => {
      socket.once('open', resolve);
      socket.once('error', reject);
    });
    const waitFor = async (predicate: (r: any) => boolean) => {
      for (let i = 0; i < 60; i++) {
        const found = records.map((r) => JSON.parse(r)).find(predicate);
        if (found) return found;
        await settle(25);
      }
      throw new Error(`no matching record in ${JSON.stringify(records)}`);
    };
    return { socket, records, waitFor };
  }

  test('a version 2 JSON handshake is accepted and invocations complete', async () => {
    const { socket, records, waitFor } = await rawSocket();
    socket.send(JSON.stringify({ protocol: 'json', version: 2 }) + RS);
    assert.deepEqual(await waitFor(() => true), {});
    socket.send(JSON.stringify({ type: 1, invocationId: '7', target: 'Ping', arguments: [] }) + RS);
    assert.deepEqual(await waitFor((r) => r.type === 3), { type: 3, invocationId: '7', result: 'pong' });
    // Without an id there is no completion; an unknown method fails its completion.
    socket.send(
      JSON.stringify({ type: 1, target: 'Ping', arguments: [] }) +
        RS +
        JSON.stringify({ type: 1, invocationId: '8', target: 'NoSuchMethod', arguments: [] }) +
        RS,
    );
    const failed = await waitFor((r) => r.invocationId === '8');
    assert.match(failed.error, /NoSuchMethod/);
    assert.equal(records.filter((r) => JSON.parse(r).type === 3).length, 2);
    socket.close();
  });

  test('a handshake for another protocol is answered with an error', async () => {
    const { socket, waitFor } = await rawSocket();
    socket.send(JSON.stringify({ protocol: 'messagepack', version: 1 }) + RS);
    const answer = await waitFor(() => true);
    assert.match(answer.error, /messagepack/);
    socket.close();
  });

  test('a connection token from negotiate works only once and only for its user', async () => {
    const other = await register(server, 'proto2');
    const negotiated = await fetch(`${server.origin}/hubs/chat/negotiate?negotiateVersion=1`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${account.accessToken}` },
    }).then((r) => r.json());
    const base = `${server.origin.replace('http', 'ws')}/hubs/chat?id=${negotiated.connectionToken}`;
    const outcome = (url: string) =>
      new Promise<string>((resolve) => {
        const socket = new WebSocket(url);
        socket.once('open', () => {
          socket.close();
          resolve('open');
        });
        socket.once('unexpected-response', (_req, res) => resolve(String(res.statusCode)));
        socket.once('error', () => resolve('error'));
      });
    assert.equal(await outcome(`${base}&access_token=bad`), '401');
    assert.equal(await outcome(`${base}&access_token=${account.accessToken}`), 'open');
    assert.equal(await outcome(`${base}&access_token=${account.accessToken}`), '404');
    const fresh = await fetch(`${server.origin}/hubs/chat/negotiate?negotiateVersion=1`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${account.accessToken}` },
    }).then((r) => r.json());
    const foreign = `${server.origin.replace('http', 'ws')}/hubs/chat?id=${fresh.connectionToken}&access_token=${other.accessToken}`;
    assert.equal(await outcome(foreign), '404');
  });
});

describe('channel messages over the hub', () => {
  let server: TestServer;
  let owner: Account, member: Account, bystander: Account, outsider: Account;
  let serverId: string, channelId: string;
  let ownerHub: HubClient, memberHub: HubClient, bystanderHub: HubClient, outsiderHub: HubClient;

  before(async () => {
    server = await startTestServer();
    [owner, member, bystander, outsider] = await Promise.all(
      ['owner', 'member', 'bystander', 'outsider'].map((n) => register(server, n)),
    );
    ({ serverId, channelId } = await createServerWithChannel(server, owner));
    await joinServer(server, owner, member, serverId);
    await joinServer(server, owner, bystander, serverId);
    [ownerHub, memberHub, bystanderHub, outsiderHub] = await Promise.all(
      [owner, member, bystander, outsider].map((a) => connectHub(server, a.accessToken)),
    );
    for (const hub of [ownerHub, memberHub]) {
      await hub.connection.invoke('JoinServer', serverId);
      await hub.connection.invoke('JoinChannel', channelId);
    }
    await bystanderHub.connection.invoke('JoinServer', serverId); // in the server group, not the channel's
  });
  after(async () => {
    await Promise.all([ownerHub, memberHub, bystanderHub, outsiderHub].map((h) => h.stop()));
    await server.close();
  });

  test('a user outside the server can neither join its groups nor read its channels', async () => {
    await assert.rejects(outsiderHub.connection.invoke('JoinServer', serverId), /not a member/);
    await assert.rejects(outsiderHub.connection.invoke('JoinChannel', channelId), /cannot view/);
    await assert.rejects(outsiderHub.connection.invoke('StartTyping', channelId), /cannot view/);
    for (const path of [
      `/channels/${channelId}/messages`,
      `/servers/${serverId}/channels`,
      `/servers/${serverId}/members`,
    ]) {
      assert.equal((await call(server, 'GET', path, { token: outsider.accessToken })).status, 404, path);
    }
    const post = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: outsider.accessToken,
      body: { content: 'hi' },
    });
    assert.equal(post.status, 404);
  });

  test('a posted message reaches both channel clients, the sender included, and nobody else; edit and delete follow', async () => {
    const sent = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: owner.accessToken,
      body: { content: 'hello group', replyToMessageId: null, attachments: [] },
    });
    assert.equal(sent.status, 200);
    const byId = (p: any) => p.id === sent.body.id;
    const [toOwner, toMember] = await Promise.all([
      ownerHub.next('NewMessage', byId),
      memberHub.next('NewMessage', byId),
    ]);
    assert.equal(toOwner.content, 'hello group');
    assert.equal(toMember.authorId, owner.id);
    assert.equal(toMember.channelId, channelId);

    const edited = await call(server, 'PATCH', `/channels/${channelId}/messages/${sent.body.id}`, {
      token: owner.accessToken,
      body: { content: 'hello again' },
    });
    assert.ok(edited.body.editedAt);
    for (const hub of [ownerHub, memberHub])
      assert.equal((await hub.next('MessageUpdated', byId)).content, 'hello again');
    const notAuthor = await call(server, 'PATCH', `/channels/${channelId}/messages/${sent.body.id}`, {
      token: member.accessToken,
      body: { content: 'mine now' },
    });
    assert.equal(notAuthor.status, 403);

    assert.equal(
      (await call(server, 'DELETE', `/channels/${channelId}/messages/${sent.body.id}`, { token: owner.accessToken }))
        .status,
      204,
    );
    for (const hub of [ownerHub, memberHub]) {
      assert.deepEqual(await hub.next('MessageDeleted', (p) => p.messageId === sent.body.id), {
        messageId: sent.body.id,
        channelId,
      });
    }
    await settle();
    for (const hub of [bystanderHub, outsiderHub]) {
      for (const event of ['NewMessage', 'MessageUpdated', 'MessageDeleted'])
        assert.equal(hub.events.get(event), undefined, event);
    }
    const page = await call(server, 'GET', `/channels/${channelId}/messages`, { token: member.accessToken });
    assert.ok(!page.body.messages.some(byId), 'a deleted message leaves the page');
  });

  test('a mention raises NotificationCreated for the mentioned user only', async () => {
    const sent = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: owner.accessToken,
      body: { content: `look <@${member.id}>` },
    });
    const notification = await memberHub.next('NotificationCreated', (p) => p.messageId === sent.body.id);
    assert.equal(notification.type, 'user_tagged');
    assert.equal(notification.channelId, channelId);
    assert.equal(notification.actor.userId, owner.id);
    assert.equal(notification.isRead, false);
    const counts = await memberHub.next('NotificationCountsUpdated', (p) => p.unreadCount >= 1);
    assert.deepEqual(counts.channelTagCounts, [{ channelId, count: 1 }]);
    await settle();
    for (const hub of [ownerHub, bystanderHub, outsiderHub])
      assert.equal(hub.events.get('NotificationCreated'), undefined);

    const tagCounts = await call(server, 'GET', '/notifications/channel-tag-counts', { token: member.accessToken });
    assert.deepEqual(tagCounts.body, [{ channelId, count: 1 }]);
    await call(server, 'POST', '/notifications/read', { token: member.accessToken, body: { channelId } });
    assert.deepEqual(
      (await call(server, 'GET', '/notifications/channel-tag-counts', { token: member.accessToken })).body,
      [],
    );
  });

  test('a reply notifies the author it answers, even with mentions turned off; a missing target is refused', async () => {
    const question = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: owner.accessToken,
      body: { content: 'anyone?' },
    });
    const muted = await call(server, 'PUT', `/servers/${serverId}/membership/mentions`, {
      token: owner.accessToken,
      body: { mentionsEnabled: false },
    });
    assert.deepEqual(muted.body, { userId: owner.id, mentionsEnabled: false });
    const answer = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: member.accessToken,
      body: { content: `<@${owner.id}> me`, replyToMessageId: question.body.id },
    });
    const notification = await ownerHub.next('NotificationCreated', (p) => p.messageId === answer.body.id);
    assert.equal(notification.type, 'reply_received');
    await settle();
    assert.equal(
      ownerHub.events.get('NotificationCreated')!.filter((p: any) => p.messageId === answer.body.id).length,
      1,
    );
    await call(server, 'PUT', `/servers/${serverId}/membership/mentions`, {
      token: owner.accessToken,
      body: { mentionsEnabled: true },
    });
    const orphan = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: member.accessToken,
      body: { content: 'to nobody', replyToMessageId: 'missing' },
    });
    assert.equal(orphan.status, 404);
    assert.equal(orphan.body.code, 'messages.reply_target_not_found');
  });

  test('typing reaches the others in the channel', async () => {
    await memberHub.connection.invoke('StartTyping', channelId);
    const typing = await ownerHub.next('TypingStarted');
    assert.deepEqual(typing, { channelId, userId: member.id, username: 'member', displayName: 'MEMBER' });
  });

  test('leaving the server drops its groups: later messages no longer arrive', async () => {
    assert.equal(
      (await call(server, 'DELETE', `/servers/${serverId}/membership`, { token: member.accessToken })).status,
      204,
    );
    await ownerHub.next('ServerMembersChanged', (p) => p.serverId === serverId);
    const sent = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: owner.accessToken,
      body: { content: 'after leaving' },
    });
    await ownerHub.next('NewMessage', (p) => p.id === sent.body.id);
    await settle();
    assert.ok(!(memberHub.events.get('NewMessage') ?? []).some((p: any) => p.id === sent.body.id));
    await assert.rejects(memberHub.connection.invoke('JoinChannel', channelId));
  });
});
