// The shell serves the web client from its embedded assets and guards the bridge.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { APP_ORIGIN, App, withFailureRecord } from '../lib/app.js';

describe('embedded web client', () => {
  let app;
  before(
    async () => {
      app = await App.launch();
    },
    { timeout: 90000 },
  );
  after(async () => {
    await app?.stop();
  });
  const it = (name, body) =>
    test(
      name,
      withFailureRecord(() => app, body),
    );

  it('loads the page from the app scheme with the policy first in <head>', async () => {
    assert.match(app.page.url(), new RegExp(`^${APP_ORIGIN}/`));
    await app.page.waitForSelector('#root > *', { timeout: 15000 });
    const page = await app.page.evaluate(() => ({
      origin: location.origin,
      firstInHead: document.head.firstElementChild?.outerHTML ?? '',
      scripts: [...document.scripts].map((s) => s.src).filter(Boolean),
    }));
    assert.equal(page.origin, APP_ORIGIN);
    assert.match(page.firstInHead, /^<meta http-equiv="Content-Security-Policy" content="[^"]*default-src/);
    assert.ok(page.scripts.length > 0, 'the entry document loads its bundle');
    for (const src of page.scripts) assert.ok(src.startsWith(`${APP_ORIGIN}/`), `${src} is served by the shell`);
  });

  it('renders the title bar with the window controls inside the shell', async () => {
    const labels = await app.page
      .locator('header.desktop-titlebar .desktop-titlebar-controls button')
      .evaluateAll((buttons) => buttons.map((b) => b.getAttribute('aria-label')));
    // The interface follows the session's language; the labels follow the interface.
    const lang = await app.page.evaluate(() => document.documentElement.lang);
    assert.deepEqual(labels, lang === 'tr' ? ['Küçült', 'Büyüt', 'Kapat'] : ['Minimize', 'Maximize', 'Close']);
  });

  it('answers granted operations over the bridge', async () => {
    assert.deepEqual(await app.invoke('window:is_visible'), { ok: true, value: true });
    assert.deepEqual(await app.invoke('window:title'), { ok: true, value: 'Korvath' });
    assert.deepEqual(await app.invoke('window:is_maximized'), { ok: true, value: false });
  });

  it('rejects unknown and ungranted commands with their texts', async () => {
    const cases = [
      ['no_such_command', 'unknown command: no_such_command'],
      ['window:no_such_operation', 'unknown command: window:no_such_operation'],
      ['window:set_size', 'command not allowed: window:set_size'],
      ['window:set_decorations', 'command not allowed: window:set_decorations'],
      ['global_shortcut:unregister_all', 'command not allowed: global_shortcut:unregister_all'],
    ];
    for (const [command, error] of cases) {
      assert.deepEqual(await app.invoke(command, {}), { ok: false, error }, command);
    }
  });

  it('keeps the bridge object frozen against page scripts', async () => {
    const kept = await app.page.evaluate(() => {
      const bridge = window.__KORVATH_BRIDGE__;
      const original = bridge.invoke;
      try {
        bridge.invoke = () => Promise.resolve('spoofed');
      } catch {
        /* TypeError in strict code */
      }
      return bridge.invoke === original && Object.isFrozen(bridge);
    });
    assert.equal(kept, true);
  });
});
