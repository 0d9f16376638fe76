// Colour themes are pure stylesheet work: changing the root's `data-theme` re-colours the open
// interface at once (no reload), and a value the stylesheet does not know shows amber.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import { startChatService } from '../../lib/chat-service.js';
import { launchBrowser, recordingIt, watchPageErrors } from '../lib/browser.js';

/** "rgb(1, 2, 3)" / "rgba(1, 2, 3, 0.5)" -> {r, g, b, a}; the first colour of the text. */
function parseColour(text) {
  const m = /rgba?\((\d+),\s*(\d+),\s*(\d+)(?:,\s*([\d.]+))?\)/.exec(text);
  assert.ok(m, `no colour in "${text}"`);
  return { r: +m[1], g: +m[2], b: +m[3], a: m[4] === undefined ? 1 : +m[4] };
}

function assertColour(actual, expected, label) {
  const a = parseColour(actual);
  const near =
    Math.abs(a.r - expected.r) <= 1 &&
    Math.abs(a.g - expected.g) <= 1 &&
    Math.abs(a.b - expected.b) <= 1 &&
    Math.abs(a.a - expected.a) <= 0.01;
  assert.ok(near, `${label}: ${actual} is not rgba(${expected.r}, ${expected.g}, ${expected.b}, ${expected.a})`);
}

const hexAlpha = (byte) => byte / 255;

describe('themes in a browser', () => {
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
      // A stored choice, as the settings dialog leaves it: the app root must apply it at start.
      await page.addInitScript(() => {
        if (!localStorage.getItem('korvath-settings')) {
          localStorage.setItem(
            'korvath-settings',
            JSON.stringify({ state: { theme: 'gece', localePreference: 'en' }, version: 1 }),
          );
        }
      });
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

  /** The colours that show whether a theme is light or dark, read from live elements. */
  const sample = () =>
    page.evaluate(() => {
      const style = (selector) => getComputedStyle(document.querySelector(selector));
      return {
        theme: document.documentElement.getAttribute('data-theme'),
        page: style('body').backgroundColor,
        backdrop: style('.modal-backdrop').backgroundColor,
        dialogShadow: style('.modal-shell').boxShadow,
        accent: getComputedStyle(document.documentElement).getPropertyValue('--accent').trim(),
        colorScheme: style('html').colorScheme,
      };
    });

  it('applies the stored theme at start and opens a dialog over it', async () => {
    await page.locator('form.login-form').waitFor({ timeout: 15000 });
    await page.locator('button[name="switchMode"]').click();
    await page.locator('.login-agreement-open').first().click({ timeout: 15000 });
    await page.locator('.modal-backdrop').waitFor({ timeout: 10000 });

    const gece = await sample();
    assert.equal(gece.theme, 'gece');
    assertColour(gece.page, { r: 0x10, g: 0x14, b: 0x1a, a: 1 }, 'page');
    assertColour(gece.backdrop, { r: 0x04, g: 0x07, b: 0x0c, a: hexAlpha(0x9e) }, 'backdrop');
    assertColour(gece.dialogShadow, { r: 0, g: 0, b: 0, a: hexAlpha(0x6b) }, 'dialog shadow');
  });

  it('turns backdrop and shadows light when switching to gunisigi, without a reload', async () => {
    await page.evaluate(() => {
      window.__sameDocument = true;
    });
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'gunisigi'));

    const light = await sample();
    assert.equal(await page.evaluate(() => window.__sameDocument), true, 'the page was not reloaded');
    assertColour(light.page, { r: 0xf4, g: 0xf2, b: 0xee, a: 1 }, 'page');
    assertColour(light.backdrop, { r: 0x1c, g: 0x1a, b: 0x17, a: hexAlpha(0x61) }, 'backdrop');
    assertColour(light.dialogShadow, { r: 0x1c, g: 0x1a, b: 0x17, a: hexAlpha(0x29) }, 'dialog shadow');
    assert.equal(light.colorScheme, 'light');
  });

  it('scales the radii under mercan and leaves the full radius alone', async () => {
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'mercan'));
    const radii = await page.evaluate(() => ({
      dialog: getComputedStyle(document.querySelector('.modal-shell')).borderTopLeftRadius,
      full: getComputedStyle(document.documentElement).getPropertyValue('--radius-full').trim(),
    }));
    assert.equal(radii.dialog, '18.4px'); // 16px x 1.15
    assert.equal(radii.full, '999px');
  });

  it('renders the amber colours for a theme the stylesheet does not know', async () => {
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'no-such-theme'));
    const unknown = await sample();
    assertColour(unknown.page, { r: 0x1b, g: 0x1d, b: 0x21, a: 1 }, 'page');
    assertColour(unknown.backdrop, { r: 0x08, g: 0x09, b: 0x0b, a: hexAlpha(0x9e) }, 'backdrop');
    assertColour(unknown.dialogShadow, { r: 0, g: 0, b: 0, a: hexAlpha(0x6b) }, 'dialog shadow');
    assert.equal(unknown.accent, '#f0b429');
    assert.equal(unknown.colorScheme, 'dark');
    assert.deepEqual(errors, []);
  });
});
