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
});
