import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { expireCustomStatuses } from '../src/domain/presenceEvents.js';
import {
  call,
  connectHub,
  register,
  startTestServer,
  type Account,
  type HubClient,
  type TestServer,
} from './helpers.js';

describe('auto away and custom status expiry', () => {
  let server: TestServer;
  let ana: Account, ben: Account;
  let anaHub: HubClient;

  before(async () => {
    server = await startTestServer();
    [ana, ben] = await Promise.all(['pana', 'pben'].map((n) => register(server, n)));
    const sent = await call(server, 'POST', '/friends/requests', {
      token: ana.accessToken,
      body: { targetUserId: ben.id },
    });
    const incoming = (await call(server, 'GET', '/friends', { token: ben.accessToken })).body.incomingRequests;
    assert.equal(sent.status, 200);
    await call(server, 'POST', `/friends/requests/${incoming[0].friendshipId}/accept`, { token: ben.accessToken });
    anaHub = await connectHub(server, ana.accessToken);
  });
  after(async () => {
    await anaHub.stop();
    await server.close();
  });

  const benAs = (status: string) => (p: any) => p.userId === ben.id && p.status === status;

  test('away lasts only as long as a connection: the next sign-in starts active', async () => {
    let benHub = await connectHub(server, ben.accessToken);
    await anaHub.next('FriendPresenceChanged', benAs('online'));
    anaHub.events.delete('FriendPresenceChanged');
    assert.equal(
      (await call(server, 'POST', '/presence/idle', { token: ben.accessToken, body: { isIdle: true } })).status,
      204,
    );
    await anaHub.next('FriendPresenceChanged', benAs('idle'));
    await benHub.stop();
    await anaHub.next('FriendPresenceChanged', benAs('offline'));

    anaHub.events.delete('FriendPresenceChanged');
    benHub = await connectHub(server, ben.accessToken);
    await anaHub.next('FriendPresenceChanged', benAs('online'));
    const friend = (await call(server, 'GET', '/friends', { token: ana.accessToken })).body.friends[0];
    assert.equal(friend.status, 'online');
    await benHub.stop();
  });

  test('an expired custom status is cleared and announced, a running one is kept', async () => {
    const benHub = await connectHub(server, ben.accessToken);
    try {
      const soon = new Date(Date.now() + 60_000).toISOString();
      await call(server, 'PUT', '/presence/me/custom-status', {
        token: ben.accessToken,
        body: { text: 'lunch', emoji: '🍜', expiresAt: soon },
      });
      await call(server, 'PUT', '/presence/me/custom-status', {
        token: ana.accessToken,
        body: { text: 'here all day', emoji: null, expiresAt: null },
      });
      await anaHub.next('PresenceStateChanged', (p) => p.userId === ben.id && p.customStatusText === 'lunch');

      assert.deepEqual(expireCustomStatuses(server.ctx, new Date(Date.now() + 30_000)), [], 'nothing has expired yet');
      assert.deepEqual(expireCustomStatuses(server.ctx, new Date(Date.now() + 120_000)), [ben.id]);
      for (const hub of [anaHub, benHub]) {
        await hub.next(
          'PresenceStateChanged',
          (p) => p.userId === ben.id && p.customStatusText === null && p.customStatusEmoji === null,
        );
      }
      const mine = (await call(server, 'GET', '/presence/me', { token: ben.accessToken })).body;
      assert.deepEqual([mine.customStatusText, mine.customStatusExpiresAt], [null, null]);
      assert.equal(
        (await call(server, 'GET', '/presence/me', { token: ana.accessToken })).body.customStatusText,
        'here all day',
      );
    } finally {
      await benHub.stop();
    }
  });

  test('the away delay takes only the offered choices, and a custom status can be cleared at once', async () => {
    const delay = (autoIdleMinutes: unknown) =>
      call(server, 'PUT', '/presence/me/auto-idle', { token: ana.accessToken, body: { autoIdleMinutes } });
    for (const refused of [7, -5, 'ten', null]) assert.equal((await delay(refused)).status, 400, String(refused));
    assert.equal((await delay(30)).body.autoIdleMinutes, 30);
    const cleared = await call(server, 'DELETE', '/presence/me/custom-status', { token: ana.accessToken });
    assert.deepEqual(
      [cleared.body.customStatusText, cleared.body.customStatusExpiresAt, cleared.body.autoIdleMinutes],
      [null, null, 30],
    );
    await anaHub.next('PresenceStateChanged', (p) => p.userId === ana.id && p.customStatusText === null);
  });
});
