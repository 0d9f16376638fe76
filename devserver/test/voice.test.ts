import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { jwtVerify } from 'jose';
import { AccessToken } from 'livekit-server-sdk';
import { createHash } from 'node:crypto';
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

const KEYS = { apiKey: 'APItestkey', apiSecret: 'a-test-secret-that-is-long-enough-for-hs256' };

describe('voice rooms', () => {
  let keysDir: string;
  let server: TestServer;
  let owner: Account;
  let member: Account;
  let outsider: Account;
  let serverId: string;
  let voiceChannelId: string;
  let textChannelId: string;

  before(async () => {
    keysDir = mkdtempSync(join(tmpdir(), 'korvath-media-keys-'));
    writeFileSync(join(keysDir, 'media-keys.json'), JSON.stringify(KEYS));
    server = await startTestServer({
      media: { url: 'ws://127.0.0.1:7999', keysFile: join(keysDir, 'media-keys.json') },
    });
    [owner, member, outsider] = [
      await register(server, 'vowner'),
      await register(server, 'vmember'),
      await register(server, 'voutsider'),
    ];
    ({ serverId, channelId: textChannelId } = await createServerWithChannel(server, owner));
    await joinServer(server, owner, member, serverId);
    const channels = await call(server, 'GET', `/servers/${serverId}/channels`, { token: owner.accessToken });
    voiceChannelId = channels.body.find((c: any) => c.type === 'voice').id;
  });
  after(async () => {
    await server.close();
    rmSync(keysDir, { recursive: true, force: true });
  });

  const voiceState = async (token: string) =>
    (await call(server, 'GET', `/servers/${serverId}/voice-state`, { token })).body
      .find((e: any) => e.channelId === voiceChannelId)
      .participants.map((p: any) => p.userId);

  test('a channel join grants a token for that room and tells the server who joined; a leave undoes it', async () => {
    const hub = await connectHub(server, member.accessToken);
    await hub.connection.invoke('JoinServer', serverId);
    try {
      const joined = await call(server, 'POST', `/channels/${voiceChannelId}/voice/join`, { token: owner.accessToken });
      assert.equal(joined.status, 200);
      assert.equal(joined.body.url, 'ws://127.0.0.1:7999');
      assert.equal(joined.body.canPublishMicrophone, true);
      assert.equal(joined.body.canShareScreen, true);
      assert.deepEqual(joined.body.participants, [{ userId: owner.id, displayName: 'VOWNER', avatarUrl: null }]);

      const { payload } = await jwtVerify(joined.body.token, new TextEncoder().encode(KEYS.apiSecret), {
        issuer: KEYS.apiKey,
      });
      assert.equal(payload.sub, owner.id);
      assert.equal(payload.name, 'VOWNER');
      assert.deepEqual(payload.video, {
        room: `channel-${voiceChannelId}`,
        roomJoin: true,
        canSubscribe: true,
        canPublishData: true,
        canPublish: true,
        canPublishSources: ['microphone', 'camera', 'screen_share', 'screen_share_audio'],
      });

      const event = await hub.next('VoiceStateChanged', (e) => e.userId === owner.id);
      assert.deepEqual(event, {
        action: 'joined',
        channelId: voiceChannelId,
        userId: owner.id,
        displayName: 'VOWNER',
        avatarUrl: null,
      });
      assert.deepEqual(await voiceState(member.accessToken), [owner.id]);

      assert.equal(
        (await call(server, 'POST', `/channels/${voiceChannelId}/voice/leave`, { token: owner.accessToken })).status,
        204,
      );
      assert.equal((await hub.next('VoiceStateChanged', (e) => e.action === 'left')).userId, owner.id);
      assert.deepEqual(await voiceState(member.accessToken), []);

      // A second leave (a retried queued one) succeeds quietly.
      assert.equal(
        (await call(server, 'POST', `/channels/${voiceChannelId}/voice/leave`, { token: owner.accessToken })).status,
        204,
      );
      await settle();
      assert.equal(hub.events.get('VoiceStateChanged')?.length, 2);
    } finally {
      await hub.stop();
    }
  });

  test('who may join, and who may speak', async () => {
    const cases: [string, Account, string, number][] = [
      ['a text channel', owner, textChannelId, 400],
      ['a channel of a server the caller is not in', outsider, voiceChannelId, 404],
      ['a missing channel', owner, 'no-such-channel', 404],
    ];
    for (const [label, who, channelId, status] of cases) {
      const result = await call(server, 'POST', `/channels/${channelId}/voice/join`, { token: who.accessToken });
      assert.equal(result.status, status, label);
    }
    server.ctx.db
      .prepare(`UPDATE members SET is_muted = 1 WHERE server_id = ? AND user_id = ?`)
      .run(serverId, member.id);
    try {
      const muted = await call(server, 'POST', `/channels/${voiceChannelId}/voice/join`, { token: member.accessToken });
      assert.equal(muted.body.canPublishMicrophone, false);
      const { payload } = await jwtVerify(muted.body.token, new TextEncoder().encode(KEYS.apiSecret));
      assert.deepEqual((payload.video as any).canPublishSources, ['camera', 'screen_share', 'screen_share_audio']);
    } finally {
      server.ctx.db
        .prepare(`UPDATE members SET is_muted = 0 WHERE server_id = ? AND user_id = ?`)
        .run(serverId, member.id);
      await call(server, 'POST', `/channels/${voiceChannelId}/voice/leave`, { token: member.accessToken });
    }
  });

  test('a conversation call: join moves the user out of a channel, occupancy, rings and their limit', async () => {
    const request = await call(server, 'POST', '/friends/requests', {
      token: owner.accessToken,
      body: { targetUserId: member.id },
    });
    await call(server, 'POST', `/friends/requests/${request.body.friendshipId}/accept`, { token: member.accessToken });
    const conversation = await call(server, 'POST', `/conversations/direct/${member.id}`, { token: owner.accessToken });
    const conversationId = conversation.body.id;
    const hub = await connectHub(server, member.accessToken);
    await hub.connection.invoke('JoinServer', serverId);
    try {
      await call(server, 'POST', `/channels/${voiceChannelId}/voice/join`, { token: owner.accessToken });
      const joined = await call(server, 'POST', `/conversations/${conversationId}/voice/join`, {
        token: owner.accessToken,
      });
      assert.equal(joined.status, 200);
      assert.equal(joined.body.canShareScreen, false);
      const { payload } = await jwtVerify(joined.body.token, new TextEncoder().encode(KEYS.apiSecret));
      assert.equal((payload.video as any).room, `conversation-${conversationId}`);

      assert.equal(
        (await hub.next('VoiceStateChanged', (e) => e.action === 'left' && e.userId === owner.id)).channelId,
        voiceChannelId,
      );
      const event = await hub.next('ConversationVoiceStateChanged', (e) => e.action === 'joined');
      assert.deepEqual(event, {
        action: 'joined',
        conversationId,
        userId: owner.id,
        displayName: 'VOWNER',
        avatarUrl: null,
      });
      assert.deepEqual(await voiceState(member.accessToken), []);
      const listed = await call(server, 'GET', `/conversations/${conversationId}/voice/participants`, {
        token: member.accessToken,
      });
      assert.deepEqual(
        listed.body.map((p: any) => p.userId),
        [owner.id],
      );

      assert.equal(
        (await call(server, 'POST', `/conversations/${conversationId}/voice/ping`, { token: owner.accessToken }))
          .status,
        204,
      );
      assert.deepEqual(await hub.next('ConversationVoicePingReceived'), {
        conversationId,
        conversationName: '',
        actorUserId: owner.id,
        actorDisplayName: 'VOWNER',
      });
      const statuses = [];
      for (let i = 0; i < 5; i++)
        statuses.push(
          (await call(server, 'POST', `/conversations/${conversationId}/voice/ping`, { token: owner.accessToken }))
            .status,
        );
      assert.deepEqual(statuses, [204, 204, 204, 204, 429]);

      for (const path of ['voice/join', 'voice/ping']) {
        assert.equal(
          (await call(server, 'POST', `/conversations/${conversationId}/${path}`, { token: outsider.accessToken }))
            .status,
          404,
        );
      }
      assert.equal(
        (
          await call(server, 'GET', `/conversations/${conversationId}/voice/participants`, {
            token: outsider.accessToken,
          })
        ).status,
        404,
      );

      await call(server, 'POST', `/conversations/${conversationId}/voice/leave`, { token: owner.accessToken });
      assert.equal((await hub.next('ConversationVoiceStateChanged', (e) => e.action === 'left')).userId, owner.id);
    } finally {
      await hub.stop();
    }
  });

  describe('departures the media server reports', () => {
    const roomName = () => `channel-${voiceChannelId}`;
    /** A participant event as the media server posts it, and its Authorization header. */
    const mediaEvent = async (event: string, identity: string, joinedAtMs: number, signWith = KEYS) => {
      const body = JSON.stringify({
        event,
        id: 'EV_1',
        createdAt: String(Math.floor(Date.now() / 1000)),
        room: { sid: 'RM_1', name: roomName() },
        participant: {
          sid: 'PA_1',
          identity,
          state: 'DISCONNECTED',
          joinedAt: String(Math.floor(joinedAtMs / 1000)),
          joinedAtMs: String(joinedAtMs),
        },
      });
      const token = new AccessToken(signWith.apiKey, signWith.apiSecret);
      token.sha256 = createHash('sha256').update(body).digest('base64');
      return { body, authorization: await token.toJwt() };
    };
    const post = ({ body, authorization }: { body: string; authorization?: string }) =>
      call(server, 'POST', '/media/webhook', {
        headers: {
          'Content-Type': 'application/webhook+json',
          ...(authorization ? { Authorization: authorization } : {}),
        },
        rawBody: body,
      });

    test('a departure ends the stay and tells the server, unless the user joined again after that connection', async () => {
      const hub = await connectHub(server, member.accessToken);
      await hub.connection.invoke('JoinServer', serverId);
      try {
        const before = Date.now();
        await call(server, 'POST', `/channels/${voiceChannelId}/voice/join`, { token: owner.accessToken });
        await hub.next('VoiceStateChanged', (e) => e.action === 'joined' && e.userId === owner.id);

        // The old connection of a reloaded client goes away after the client joined again.
        const cases: [string, Awaited<ReturnType<typeof mediaEvent>>][] = [
          ['a connection from before this stay', await mediaEvent('participant_left', owner.id, before - 5000)],
          ['a join', await mediaEvent('participant_joined', owner.id, Date.now())],
          ['someone else', await mediaEvent('participant_left', member.id, Date.now())],
        ];
        for (const [label, event] of cases) {
          assert.equal((await post(event)).status, 204, label);
          assert.deepEqual(await voiceState(member.accessToken), [owner.id], label);
        }

        assert.equal((await post(await mediaEvent('participant_left', owner.id, Date.now()))).status, 204);
        const left = await hub.next('VoiceStateChanged', (e) => e.action === 'left');
        assert.deepEqual(left, {
          action: 'left',
          channelId: voiceChannelId,
          userId: owner.id,
          displayName: 'VOWNER',
          avatarUrl: null,
        });
        assert.deepEqual(await voiceState(member.accessToken), []);
        await settle();
        assert.equal(hub.events.get('VoiceStateChanged')?.length, 2);
      } finally {
        await hub.stop();
        await call(server, 'POST', `/channels/${voiceChannelId}/voice/leave`, { token: owner.accessToken });
      }
    });

    test('a connection that comes back after a departure resumes the stay, unless the user left meanwhile', async () => {
      const hub = await connectHub(server, member.accessToken);
      await hub.connection.invoke('JoinServer', serverId);
      const owners = () => voiceState(member.accessToken);
      try {
        await call(server, 'POST', `/channels/${voiceChannelId}/voice/join`, { token: owner.accessToken });
        assert.equal((await post(await mediaEvent('participant_left', owner.id, Date.now()))).status, 204);
        assert.deepEqual(await owners(), []);

        // The network came back and the media library reconnected on its own.
        assert.equal((await post(await mediaEvent('participant_joined', owner.id, Date.now()))).status, 204);
        assert.deepEqual(await owners(), [owner.id]);
        // The server hears it as a join again: first join, departure, return.
        const joins = () =>
          (hub.events.get('VoiceStateChanged') ?? []).filter(
            (e: any) => e.action === 'joined' && e.userId === owner.id,
          );
        for (let i = 0; i < 30 && joins().length < 2; i += 1) await settle(100);
        assert.equal(joins().length, 2);

        // Gone again, and this time the client's own leave arrives: a late reconnect must not resurrect it.
        await post(await mediaEvent('participant_left', owner.id, Date.now()));
        await call(server, 'POST', `/channels/${voiceChannelId}/voice/leave`, { token: owner.accessToken });
        await post(await mediaEvent('participant_joined', owner.id, Date.now()));
        assert.deepEqual(await owners(), []);
      } finally {
        await hub.stop();
        await call(server, 'POST', `/channels/${voiceChannelId}/voice/leave`, { token: owner.accessToken });
      }
    });

    test('unsigned, badly signed or tampered events are refused and change nothing', async () => {
      await call(server, 'POST', `/channels/${voiceChannelId}/voice/join`, { token: owner.accessToken });
      try {
        const genuine = await mediaEvent('participant_left', owner.id, Date.now() + 1000);
        const unhashed = new AccessToken(KEYS.apiKey, KEYS.apiSecret);
        const cases: [string, { body: string; authorization?: string }][] = [
          ['unsigned', { body: genuine.body }],
          [
            'signed with another secret',
            await mediaEvent('participant_left', owner.id, Date.now() + 1000, { ...KEYS, apiSecret: 'z'.repeat(43) }),
          ],
          ['tampered body', { body: genuine.body.replace('PA_1', 'PA_2'), authorization: genuine.authorization }],
          ['token without a body hash', { body: genuine.body, authorization: await unhashed.toJwt() }],
          ['a user token', { body: genuine.body, authorization: `Bearer ${owner.accessToken}` }],
        ];
        for (const [label, event] of cases) {
          const result = await post(event);
          assert.equal(result.status, 401, label);
          assert.equal(result.body.code, 'voice.webhook_unverified', label);
          assert.deepEqual(await voiceState(member.accessToken), [owner.id], label);
        }
      } finally {
        await call(server, 'POST', `/channels/${voiceChannelId}/voice/leave`, { token: owner.accessToken });
      }
    });
  });

  test('without the media server key a join is refused and nobody is recorded as joined', async () => {
    const bare = await startTestServer({
      media: { url: 'ws://127.0.0.1:7999', keysFile: join(keysDir, 'missing.json') },
    });
    try {
      const user = await register(bare, 'vbare');
      const { serverId: id } = await createServerWithChannel(bare, user);
      const channels = await call(bare, 'GET', `/servers/${id}/channels`, { token: user.accessToken });
      const voice = channels.body.find((c: any) => c.type === 'voice');
      const result = await call(bare, 'POST', `/channels/${voice.id}/voice/join`, { token: user.accessToken });
      assert.equal(result.status, 503);
      assert.equal(result.body.code, 'voice.unavailable');
      const state = await call(bare, 'GET', `/servers/${id}/voice-state`, { token: user.accessToken });
      assert.deepEqual(state.body, [{ channelId: voice.id, participants: [] }]);
    } finally {
      await bare.close();
    }
  });
});
