import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { call, register, startTestServer, type TestServer } from './helpers.js';

describe('sign-in', () => {
  let server: TestServer;
  before(async () => {
    server = await startTestServer();
  });
  after(() => server.close());

  test('registration answers a session whose access token is a JWT with exp', async () => {
    const account = await register(server, 'alice');
    const [, payload] = account.accessToken.split('.');
    const claims = JSON.parse(Buffer.from(payload!, 'base64url').toString());
    assert.equal(typeof claims.exp, 'number');
    assert.ok(claims.exp > Date.now() / 1000);
    const me = await call(server, 'GET', '/users/me', { token: account.accessToken });
    assert.equal(me.status, 200);
    assert.equal(me.body.username, 'alice');
    assert.equal(me.body.displayName, 'ALICE');
  });

  test('registration refusals carry their service codes', async () => {
    await register(server, 'taken');
    const catalog = await call(server, 'GET', '/legal/catalog');
    const required = catalog.body.documents.filter((d: any) => d.requiredForRegistration);
    assert.ok(required.length >= 1 && required[0].sections.length >= 1);
    const accepted = required.map((d: any) => ({ slug: d.slug, version: d.version }));
    const base = {
      username: 'fresh',
      email: 'fresh@example.test',
      password: 'long-enough',
      acceptedLegalDocuments: accepted,
    };
    const cases: [string, object, number, string][] = [
      ['no agreements', { acceptedLegalDocuments: [] }, 400, 'auth.legal_documents_required'],
      [
        'outdated agreement',
        { acceptedLegalDocuments: accepted.map((d: any) => ({ ...d, version: 'old' })) },
        400,
        'auth.legal_documents_required',
      ],
      ['double separator', { username: 'a..b' }, 400, 'auth.username_invalid'],
      ['taken username', { username: 'taken' }, 409, 'auth.username_taken'],
      ['taken email', { email: 'TAKEN@example.test' }, 409, 'auth.email_taken'],
      ['bad email', { email: 'nope' }, 400, 'auth.email_invalid'],
    ];
    for (const [name, change, status, code] of cases) {
      const result = await call(server, 'POST', '/auth/register', { body: { ...base, ...change } });
      assert.equal(result.status, status, name);
      assert.equal(result.body.code, code, name);
    }
  });

  test('login works by username or email and refuses a wrong password', async () => {
    const account = await register(server, 'bob');
    for (const identifier of ['bob', 'bob@example.test', 'BOB@EXAMPLE.TEST']) {
      const result = await call(server, 'POST', '/auth/login', { body: { identifier, password: account.password } });
      assert.equal(result.status, 200, identifier);
      assert.equal(result.body.user.id, account.id);
    }
    const wrong = await call(server, 'POST', '/auth/login', {
      body: { identifier: 'bob', password: 'not-the-password' },
    });
    assert.equal(wrong.status, 401);
    assert.equal(wrong.body.code, 'auth.invalid_credentials');
    const unknown = await call(server, 'POST', '/auth/login', {
      body: { identifier: 'nobody', password: 'whatever1' },
    });
    assert.equal(unknown.body.code, 'auth.invalid_credentials');
  });

  test('a handoff code signs in once', async () => {
    await register(server, 'dave');
    const minted = await call(server, 'POST', '/dev/handoff-codes', { body: { username: 'dave' } });
    assert.equal(minted.status, 200);
    const exchanged = await call(server, 'POST', '/auth/handoff/exchange', { body: { code: minted.body.code } });
    assert.equal(exchanged.status, 200);
    assert.equal(exchanged.body.user.username, 'dave');
    const again = await call(server, 'POST', '/auth/handoff/exchange', { body: { code: minted.body.code } });
    assert.equal(again.body.code, 'auth.handoff_code_invalid');
    const malformed = await call(server, 'POST', '/auth/handoff/exchange', { body: { code: "x' OR 1=1 --" } });
    assert.equal(malformed.body.code, 'auth.handoff_code_invalid');
  });

  test('device sessions mark the caller by X-Refresh-Token and revoke the others', async () => {
    const account = await register(server, 'erin');
    const other = await call(server, 'POST', '/auth/login', {
      body: { identifier: 'erin', password: account.password },
    });
    const headers = { 'X-Refresh-Token': account.refreshToken };
    const sessions = await call(server, 'GET', '/auth/sessions', { token: account.accessToken, headers });
    assert.equal(sessions.body.length, 2);
    assert.equal(sessions.body.filter((s: any) => s.isCurrent).length, 1);
    const revoke = await call(server, 'POST', '/auth/sessions/revoke-others', {
      token: account.accessToken,
      body: {},
      headers,
    });
    assert.equal(revoke.status, 204);
    assert.equal((await call(server, 'GET', '/users/me', { token: other.body.accessToken })).status, 401);
    assert.equal((await call(server, 'GET', '/users/me', { token: account.accessToken })).status, 200);
  });

  test('a device session is revoked only by its own user', async () => {
    const [fay, gus] = await Promise.all([register(server, 'fay'), register(server, 'gus')]);
    const [session] = (await call(server, 'GET', '/auth/sessions', { token: gus.accessToken })).body;
    const foreign = await call(server, 'DELETE', `/auth/sessions/${session.id}`, { token: fay.accessToken });
    assert.equal(foreign.status, 404);
    assert.equal(foreign.body.code, 'auth.session_not_found');
    assert.equal((await call(server, 'GET', '/users/me', { token: gus.accessToken })).status, 200);
    assert.equal(
      (await call(server, 'DELETE', `/auth/sessions/${session.id}`, { token: gus.accessToken })).status,
      204,
    );
    assert.equal((await call(server, 'GET', '/users/me', { token: gus.accessToken })).status, 401);
  });

  test('protected routes need a valid bearer token', async () => {
    for (const token of [undefined, 'garbage', 'a.b.c']) {
      const result = await call(server, 'GET', '/servers', { token });
      assert.equal(result.status, 401);
      assert.equal(result.body.code, 'auth.authentication_required');
    }
  });
});

describe('access-token lifetime', () => {
  let server: TestServer;
  // Expiry is counted in whole seconds from a rounded-down issue time, so a token lives between
  // ttl-1 and ttl seconds: 3 s keeps the refreshed token usable even on a slow machine.
  before(async () => {
    server = await startTestServer({ accessTokenTtlSeconds: 3 });
  });
  after(() => server.close());

  test('an expired access token is refused and a refresh restores access', async () => {
    const account = await register(server, 'frank');
    await new Promise((resolve) => setTimeout(resolve, 3200));
    assert.equal((await call(server, 'GET', '/users/me', { token: account.accessToken })).status, 401);
    const refreshed = await call(server, 'POST', '/auth/refresh', { body: { token: account.refreshToken } });
    assert.equal((await call(server, 'GET', '/users/me', { token: refreshed.body.accessToken })).status, 200);
  });
});
