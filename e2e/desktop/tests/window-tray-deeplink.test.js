// Hiding instead of closing, bringing the window back (second launch, tray), deep links from a
// second launch, and the tray's own entries. One shell instance runs through the whole file; the
// last test quits it through the tray.
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { App, launchSecondInstance, withFailureRecord } from '../lib/app.js';
import { TrayDriver } from '../lib/tray.js';

const SHOW = "Korvath'i Göster";
const QUIT = 'Uygulamayı kapat';

describe('window lifecycle, deep links and tray', () => {
  let app;
  let tray;
  before(
    async () => {
      tray = new TrayDriver();
      app = await App.launch();
      await app.chooseLanguage('tr'); // the tray's Turkish texts below
      await tray.waitForItem();
    },
    { timeout: 90000 },
  );
  after(async () => {
    tray?.close();
    await app?.stop();
  });
  const it = (name, body) =>
    test(
      name,
      withFailureRecord(() => app, body),
    );

  /** A value that only survives while the page is never reloaded. */
  async function placeMarker() {
    const marker = randomUUID();
    await app.page.evaluate((m) => {
      window.__e2eMarker = m;
    }, marker);
    return marker;
  }
  const readMarker = () => app.page.evaluate(() => window.__e2eMarker);

  async function hideThroughBridge() {
    assert.deepEqual(await app.invoke('window:close'), { ok: true, value: null });
    await app.waitForVisibility(false);
  }

  it('window:close hides the window and a second launch shows it with the page kept', async () => {
    const marker = await placeMarker();
    await hideThroughBridge();
    assert.equal(app.process.hasExited, false, 'a close request must not end the process');

    const second = await launchSecondInstance();
    assert.equal(second.code, 0, `the second launch exits at once:\n${second.output}`);
    await app.waitForVisibility(true);
    assert.equal(await readMarker(), marker);
  });

  it("the title bar's close button hides the window and the tray's show entry brings it back", async () => {
    const marker = await placeMarker();
    await app.page.locator('header.desktop-titlebar button.is-close').click({ timeout: 10000 });
    await app.waitForVisibility(false);

    await tray.clickMenuItem(SHOW);
    await app.waitForVisibility(true);
    assert.equal(await readMarker(), marker);
  });

  it('a deep link from a second launch reaches the page and leaves the window hidden', async () => {
    await app.recordEvents('deep_link:new_url');
    await hideThroughBridge();

    const second = await launchSecondInstance(['korvath://invite/abc']);
    assert.equal(second.code, 0, `the second launch exits at once:\n${second.output}`);
    assert.deepEqual(await app.waitForEvent('deep_link:new_url'), [['korvath://invite/abc']]);
    assert.deepEqual(await app.invoke('deep_link:get_current'), { ok: true, value: ['korvath://invite/abc'] });
    await sleep(500); // a late show would come right after the event
    assert.equal(await app.isVisible(), false);

    assert.deepEqual(await app.invoke('window:show'), { ok: true, value: null });
    await app.waitForVisibility(true);
  });

  it("the tray icon's left click toggles the window", async () => {
    assert.equal(await app.isVisible(), true);
    await tray.activate();
    await app.waitForVisibility(false);
    await tray.activate();
    await app.waitForVisibility(true);
  });

  it('a presence chosen in the tray menu reaches the page as a tray action', async () => {
    await app.recordEvents('korvath://tray-action');
    await tray.clickMenuItem('Meşgul');
    assert.deepEqual(await app.waitForEvent('korvath://tray-action'), [{ kind: 'setPresence', presence: 'dnd' }]);
  });

  it("the tray's quit entry ends the process", async () => {
    await tray.clickMenuItem(QUIT);
    const { code } = await app.process.waitForExit(15000);
    assert.equal(code, 0);
  });
});
