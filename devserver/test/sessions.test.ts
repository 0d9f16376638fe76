import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { call, connectHub, register, startTestServer, type Account, type TestServer } from './helpers.js';

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const refresh = (server: TestServer, token: string) => call(server, 'POST', '/auth/refresh', { body: { token } });
const me = (server: TestServer, token: string) => call(server, 'GET', '/users/me', { token });

describe('refresh token rotation', () => {
  let server: TestServer;
  before(async () => {
    server = await startTestServer({ sessionPolicy: { refreshGraceSeconds: 1 } });
  });
  after(() => server.close());

  test('a lost answer can be fetched again within the grace window; reuse after it ends the session', async () => {
    const account = await register(server, 'carol');
    const first = await refresh(server, account.refreshToken);
    assert.equal(first.status, 200);
    assert.notEqual(first.body.refreshToken, account.refreshToken);
    assert.equal(first.body.user.id, account.id);

    // The client never saw `first` and asks again with the token it still holds.
    const again = await refresh(server, account.refreshToken);
    assert.equal(again.status, 200);
    assert.equal(again.body.refreshToken, first.body.refreshToken);
    assert.equal((await me(server, again.body.accessToken)).status, 200);

    await sleep(1100);
    const reused = await refresh(server, account.refreshToken);
    assert.equal(reused.status, 401);
    assert.equal(reused.body.code, 'auth.refresh_token_invalid');
    // The replay revoked the session: its newest tokens stop working as well.
    assert.equal((await refresh(server, first.body.refreshToken)).status, 401);
    assert.equal((await me(server, first.body.accessToken)).status, 401);
  });

  test('within the window, a replaced token whose successor was already used counts as reuse', async () => {
    const account = await register(server, 'cora');
    const first = await refresh(server, account.refreshToken);
    const second = await refresh(server, first.body.refreshToken);
    assert.equal(second.status, 200);
    assert.equal((await refresh(server, account.refreshToken)).status, 401);
    assert.equal((await refresh(server, second.body.refreshToken)).status, 401);
  });
});

describe('session lifetimes', () => {
  let server: TestServer;
  before(async () => {
    server = await startTestServer({ sessionPolicy: { sessionLifetimeSeconds: 2, sessionIdleSeconds: 1 } });
  });
  after(() => server.close());

  test('a session ends after its idle time without a refresh, and leaves the device list', async () => {
    const [idle, active] = await Promise.all([register(server, 'ivy'), register(server, 'ian')]);
    await sleep(1100);
    const refused = await refresh(server, idle.refreshToken);
    assert.equal(refused.status, 401);
    assert.equal(refused.body.code, 'auth.refresh_token_invalid');
    assert.equal((await me(server, idle.accessToken)).status, 401);
    // Of the other account's two sessions, only the fresh sign-in is still listed.
    const other = await call(server, 'POST', '/auth/login', { body: { identifier: 'ian', password: active.password } });
    const sessions = await call(server, 'GET', '/auth/sessions', { token: other.body.accessToken });
    assert.deepEqual(
      sessions.body.map((s: any) => s.isCurrent),
      [true],
    );
  });

  test('a session ends at its absolute lifetime even while it keeps refreshing', async () => {
    const account = await register(server, 'liv');
    let token = account.refreshToken;
    for (let i = 0; i < 2; i++) {
      await sleep(700);
      const renewed = await refresh(server, token);
      assert.equal(renewed.status, 200, `refresh ${i + 1}`);
      token = renewed.body.refreshToken;
    }
    await sleep(700);
    assert.equal((await refresh(server, token)).status, 401);
  });
});

describe('ending sessions', () => {
  let server: TestServer;
  let account: Account;
  before(async () => {
    server = await startTestServer();
    account = await register(server, 'sal');
  });
  after(() => server.close());

  const signIn = async () => {
    const answer = await call(server, 'POST', '/auth/login', {
      body: { identifier: 'sal', password: account.password },
    });
    return answer.body as { accessToken: string; refreshToken: string };
  };

  test('sign-out ends the session of the refresh token and no other', async () => {
    const [leaving, staying] = await Promise.all([signIn(), signIn()]);
    const out = await call(server, 'POST', '/auth/logout', { body: { token: leaving.refreshToken } });
    assert.equal(out.status, 204);
    assert.equal((await refresh(server, leaving.refreshToken)).status, 401);
    assert.equal((await me(server, leaving.accessToken)).status, 401);
    assert.equal((await me(server, staying.accessToken)).status, 200);
    assert.equal((await call(server, 'POST', '/auth/logout', { body: { token: 'unknown' } })).status, 204);
  });

  const endings: [string, (ended: { accessToken: string; refreshToken: string }, by: string) => Promise<unknown>][] = [
    [
      'revoking the session',
      async (ended, by) => {
        const sessions = await call(server, 'GET', '/auth/sessions', {
          token: by,
          headers: { 'X-Refresh-Token': ended.refreshToken },
        });
        const id = sessions.body.find((s: any) => s.isCurrent).id;
        return call(server, 'DELETE', `/auth/sessions/${id}`, { token: by });
      },
    ],
    [
      'revoking the other sessions',
      (_ended, by) => call(server, 'POST', '/auth/sessions/revoke-others', { token: by, body: {} }),
    ],
    ['signing out', (ended) => call(server, 'POST', '/auth/logout', { body: { token: ended.refreshToken } })],
  ];
  for (const [name, end] of endings) {
    test(`${name} closes that session's hub connections at once and keeps them shut`, async () => {
      const [ended, kept] = await Promise.all([signIn(), signIn()]);
      const [endedHub, keptHub] = await Promise.all([
        connectHub(server, ended.accessToken),
        connectHub(server, kept.accessToken),
      ]);
      try {
        const closed = new Promise<Error | undefined>((resolve) => endedHub.connection.onclose(resolve));
        await end(ended, kept.accessToken);
        const reason = await Promise.race([closed, sleep(1000).then(() => 'still open')]);
        assert.match(String(reason), /Unauthorized/);
        assert.equal(keptHub.connection.state, 'Connected');
        assert.equal(await keptHub.connection.invoke('Ping'), 'pong');
        await assert.rejects(connectHub(server, ended.accessToken), /401|Unauthorized/);
      } finally {
        await Promise.all([endedHub.stop(), keptHub.stop()]);
      }
    });
  }
});

describe('hub calls of an ended session', () => {
  let server: TestServer;
  before(async () => {
    server = await startTestServer({ sessionPolicy: { sessionLifetimeSeconds: 1 } });
  });
  after(() => server.close());

  test('a call on a connection whose session ran out is refused', async () => {
    const account = await register(server, 'tim');
    const hub = await connectHub(server, account.accessToken);
    try {
      assert.equal(await hub.connection.invoke('Ping'), 'pong');
      await sleep(1100);
      await assert.rejects(hub.connection.invoke('Ping'), /Unauthorized|connection/i);
    } finally {
      await hub.stop();
    }
  });
});
