// The web client outside the desktop shell: it loads from the chat service and renders its
// title bar without the window controls, with a clean console.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, recordPageFailure, watchPageErrors } from '../lib/browser.js';
import { startChatService } from '../../lib/chat-service.js';

describe('web client in a browser', () => {
  let service;
  let browser;
  let page;
  let errors;
  before(
    async () => {
      service = await startChatService();
      browser = await launchBrowser();
      page = await browser.newPage();
      errors = watchPageErrors(page);
    },
    { timeout: 90000 },
  );
  after(async () => {
    await browser?.close();
    await service?.stop();
  });

  test('loads and renders the title bar without window controls', async (t) => {
    try {
      await page.goto(`${service.baseUrl}/`, { waitUntil: 'load', timeout: 20000 });
      const titlebar = page.locator('header.desktop-titlebar');
      await titlebar.waitFor({ timeout: 15000 });
      assert.equal(await titlebar.locator('.desktop-titlebar-copy').innerText(), 'Korvath');
      assert.equal(await page.locator('.desktop-titlebar-controls').count(), 0);
      assert.equal(await page.evaluate(() => '__KORVATH_BRIDGE__' in window), false);
      await page.waitForLoadState('networkidle', { timeout: 10000 });
      assert.deepEqual(errors, []);
    } catch (error) {
      await recordPageFailure(page, t.name, service);
      throw error;
    }
  });
});
