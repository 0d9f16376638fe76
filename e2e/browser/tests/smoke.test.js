// The web client outside the desktop shell: it loads from the chat service and renders its
// title bar without the window controls, with a clean console.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, watchPageErrors } from '../lib/browser.js';
import { repoDir, startChatService } from '../lib/service.js';

describe('web client in a browser', () => {
  let service;
  let browser;
  let page;
  let errors;
  before(async () => {
    service = await startChatService();
    browser = await launchBrowser();
    page = await browser.newPage();
    errors = watchPageErrors(page);
  }, { timeout: 90000 });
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
      const dir = path.join(repoDir, 'e2e/artifacts');
      mkdirSync(dir, { recursive: true });
      await page?.screenshot({ path: path.join(dir, `browser-${t.name.replace(/\W+/g, '-')}.png`) }).catch(() => {});
      if (service) console.error(`--- chat service output ---\n${service.process.output.slice(-4000)}`);
      throw error;
    }
  });
});
