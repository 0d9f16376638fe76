import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  call,
  connectHub,
  createServerWithChannel,
  joinServer,
  register,
  settle,
  startTestServer,
  type Account,
  type TestServer,
} from './helpers.js';

// Twenty-four different emoji, more than a message may carry.
const EMOJI = [...'😀😁😂🤣😅😊😍😘😎🤩😏🤔😴😭😡🥳🎉✨🔥💯👍👎🙏👏'];

describe('floods', () => {
  let server: TestServer;
  let owner: Account;
  let serverId: string;
  let channelId: string;

  before(async () => {
    server = await startTestServer();
    owner = await register(server, 'floodowner');
    ({ serverId, channelId } = await createServerWithChannel(server, owner));
  });
  after(() => server.close());

  const newMember = async (name: string) => {
    const member = await register(server, name);
    await joinServer(server, owner, member, serverId);
    return member;
  };
  const post = (who: Account, content: string, channel = channelId) =>
    call(server, 'POST', `/channels/${channel}/messages`, { token: who.accessToken, body: { content } });
  const react = (who: Account, messageId: string, unicodeEmoji: string) =>
    call(server, 'PUT', `/channels/${channelId}/messages/${messageId}/reactions/me`, {
      token: who.accessToken,
      body: { unicodeEmoji },
    });
  const newChannel = async (name: string, slowmodeSeconds = 0) => {
    const created = await call(server, 'POST', `/servers/${serverId}/channels`, {
      token: owner.accessToken,
      body: { name, type: 'text' },
    });
    if (slowmodeSeconds > 0) {
      await call(server, 'PATCH', `/servers/${serverId}/channels/${created.body.id}`, {
        token: owner.accessToken,
        body: { slowmodeSeconds },
      });
    }
    return created.body.id as string;
  };
  const echoCommand = async () => {
    const list = await call(server, 'GET', `/servers/${serverId}/commands`, { token: owner.accessToken });
    return list.body.find((c: any) => c.name === 'echo').id as string;
  };

  test('a message carries at most twenty different reactions, and every event stays that small', async () => {
    const [a, b] = [await newMember('reacta'), await newMember('reactb')];
    const watcher = await connectHub(server, owner.accessToken);
    const events: any[] = [];
    watcher.connection.on('MessageReactionUpdated', (e) => events.push(e));
    await watcher.connection.invoke('JoinChannel', channelId);
    const { id } = (await post(owner, 'react to me')).body;

    for (const [i, emoji] of EMOJI.slice(0, 20).entries()) {
      assert.equal((await react(i % 2 ? a : b, id, emoji)).status, 200);
    }
    const refused = await react(a, id, EMOJI[20]!);
    assert.equal(refused.status, 400);
    assert.equal(refused.body.code, 'reactions.limit_reached');
    assert.equal(refused.body.metadata.limit, 20);
    // Joining a reaction that is already there is still fine.
    assert.equal((await react(a, id, EMOJI[0]!)).status, 200);

    await settle();
    assert.equal(events.length, 21);
    assert.ok(events.every((e) => e.reactions.length <= 20));
    await watcher.stop();
  });

  test('reaction changes by one user are rate limited', async () => {
    const member = await newMember('reactfast');
    const { id } = (await post(owner, 'toggle me')).body;
    const path = `/channels/${channelId}/messages/${id}/reactions/me`;
    const statuses: number[] = [];
    for (let i = 0; i < 15; i++) {
      statuses.push((await react(member, id, '👍')).status);
      const removed = await call(server, 'DELETE', path, { token: member.accessToken, body: { unicodeEmoji: '👍' } });
      statuses.push(removed.status);
    }
    assert.deepEqual(statuses.slice(0, 20), Array(20).fill(200));
    const limited = await react(member, id, '🔥');
    assert.equal(limited.status, 429);
    assert.equal(limited.body.code, 'common.rate_limited');
    assert.ok(limited.body.metadata.retryAfterSeconds >= 1);
  });

  test('bot commands, forwards and sends share one per-user message limit', async () => {
    const member = await newMember('sendmix');
    const elsewhere = await newChannel('elsewhere');
    const commandId = await echoCommand();
    const source = (await post(owner, 'pass it on')).body.id;

    const forwarded = await call(server, 'POST', `/channels/${channelId}/messages/${source}/forward`, {
      token: member.accessToken,
      body: { targetChannelIds: [elsewhere] },
    });
    assert.equal(forwarded.status, 204);
    for (let i = 0; i < 9; i++) assert.equal((await post(member, `m${i}`)).status, 200);
    for (let i = 0; i < 10; i++) {
      const run = await call(server, 'POST', `/channels/${channelId}/interactions/commands`, {
        token: member.accessToken,
        body: { commandId, rawInput: `/echo ${i}` },
      });
      assert.equal(run.status, 204, JSON.stringify(run.body));
    }
    for (const attempt of [
      () => post(member, 'one more'),
      () =>
        call(server, 'POST', `/channels/${channelId}/interactions/commands`, {
          token: member.accessToken,
          body: { commandId, rawInput: '/echo again' },
        }),
      () =>
        call(server, 'POST', `/channels/${channelId}/messages/${source}/forward`, {
          token: member.accessToken,
          body: { targetChannelIds: [elsewhere] },
        }),
    ]) {
      const result = await attempt();
      assert.equal(result.status, 429);
      assert.equal(result.body.code, 'messages.rate_limited');
    }
  });

  test("bot commands and forwards respect the target channel's slowmode", async () => {
    const member = await newMember('slowpoke');
    const slow = await newChannel('slow', 60);
    const commandId = await echoCommand();
    const source = (await post(owner, 'slow news')).body.id;

    assert.equal((await post(member, 'first', slow)).status, 200);
    for (const attempt of [
      () =>
        call(server, 'POST', `/channels/${channelId}/messages/${source}/forward`, {
          token: member.accessToken,
          body: { targetChannelIds: [slow] },
        }),
      () =>
        call(server, 'POST', `/channels/${slow}/interactions/commands`, {
          token: member.accessToken,
          body: { commandId, rawInput: '/echo second' },
        }),
    ]) {
      const result = await attempt();
      assert.equal(result.status, 429);
      assert.equal(result.body.code, 'messages.slowmode_rate_limited');
    }
  });

  test('edits are rate limited per user', async () => {
    const member = await newMember('editor');
    const { id } = (await post(member, 'draft')).body;
    const edit = (content: string) =>
      call(server, 'PATCH', `/channels/${channelId}/messages/${id}`, { token: member.accessToken, body: { content } });
    for (let i = 0; i < 10; i++) assert.equal((await edit(`draft ${i}`)).status, 200);
    const limited = await edit('draft again');
    assert.equal(limited.status, 429);
    assert.equal(limited.body.code, 'common.rate_limited');
  });

  test('typing signals beyond the limit are dropped', async () => {
    const member = await newMember('typist');
    const typist = await connectHub(server, member.accessToken);
    const watcher = await connectHub(server, owner.accessToken);
    await watcher.connection.invoke('JoinChannel', channelId);
    for (let i = 0; i < 30; i++) await typist.connection.invoke('StartTyping', channelId);
    await settle();
    const seen = ((watcher.events.get('TypingStarted') ?? []) as any[]).filter((e) => e.userId === member.id);
    assert.ok(seen.length > 0 && seen.length <= 5, `${seen.length} typing events`);
    await typist.stop();
    await watcher.stop();
  });
});
