// Registration, sign-out and sign-in in a plain browser. Outside the shell there is no
// credential store: the tokens live in memory only and never reach web storage.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import { newAccount, register, signIn, signOut } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { dumpWebStorage, watchIssuedTokens } from '../../lib/web-storage.js';
import { launchBrowser, recordingIt, watchPageErrors } from '../lib/browser.js';

describe('account in a browser', () => {
  const account = newAccount('web');
  let service;
  let browser;
  let page;
  let tokens;
  let errors;
  before(
    async () => {
      service = await startChatService();
      browser = await launchBrowser();
      page = await browser.newPage();
      tokens = watchIssuedTokens(page);
      errors = watchPageErrors(page);
      await page.goto(`${service.baseUrl}/`, { waitUntil: 'load', timeout: 20000 });
    },
    { timeout: 90000 },
  );
  after(async () => {
    await browser?.close();
    await service?.stop();
  });
  const it = recordingIt(
    () => [[page, '']],
    () => service,
  );

  it('registers with the agreements and keeps the tokens out of web storage', async () => {
    await register(page, account);
    assert.equal(tokens.access.length, 1);
    const stored = await dumpWebStorage(page);
    for (const token of [...tokens.access, ...tokens.refresh]) {
      assert.ok(!stored.includes(token), 'a token was found in web storage');
    }
  });

  it('signs out and back in', async () => {
    await signOut(page);
    await signIn(page, account);
    assert.deepEqual(errors, []);
  });

  const api = (method, path, { token, body } = {}) =>
    fetch(`${service.baseUrl}/api${path}`, {
      method,
      headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
      body: body === undefined ? undefined : JSON.stringify(body),
    });

  it('ends the session on the service when signing out', async () => {
    const refreshToken = tokens.refresh.at(-1);
    await signOut(page);
    // The sign-out does not wait for the service, so its call may still be on the way.
    let status;
    for (let i = 0; i < 20 && status !== 401; i++) {
      if (i) await new Promise((resolve) => setTimeout(resolve, 100));
      status = (await api('POST', '/auth/refresh', { body: { token: refreshToken } })).status;
    }
    assert.equal(status, 401);
    await signIn(page, account);
  });

  it('shows the login screen with a notice when the session is revoked from another device', async () => {
    const other = await (
      await api('POST', '/auth/login', { body: { identifier: account.username, password: account.password } })
    ).json();
    assert.equal(
      (await api('POST', '/auth/sessions/revoke-others', { token: other.accessToken, body: {} })).status,
      204,
    );
    // The page notices at its next contact with the service; focus is one of them.
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    const notice = page.locator('.login-session-ended');
    await notice.waitFor({ timeout: 15000 });
    assert.equal(await notice.innerText(), 'Your session has expired. Please sign in again.');
    await page.locator('form.login-form').waitFor();
    assert.equal(await page.locator('.signed-in-username').count(), 0);
  });
});
