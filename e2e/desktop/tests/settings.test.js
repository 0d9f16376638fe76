// The settings dialog in the desktop shell: the start-at-login switch writes and removes the XDG
// autostart entry, and "Check for updates" asks the local service's release manifest, which has
// no newer release.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { newAccount, signIn, signOut } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { registerThroughApi } from '../../lib/demo-service.js';
import { waitFor } from '../../lib/processes.js';
import { App, withFailureRecord } from '../lib/app.js';

// The local build's baked API host, which also serves the release manifest.
const SERVICE_PORT = 5280;
const UI = 15000;

describe('settings dialog in the desktop shell', () => {
  const account = newAccount('settings');
  let service;
  let app;
  let dialog;

  before(
    async () => {
      service = await startChatService({ port: SERVICE_PORT });
      await registerThroughApi(service, account);
      app = await App.launch();
      // The texts below are the English ones.
      await app.page.evaluate(() =>
        localStorage.setItem('korvath-settings', JSON.stringify({ state: { localePreference: 'en' }, version: 1 })),
      );
      await app.page.reload({ waitUntil: 'load' });
      const form = app.page.locator('form.login-form');
      const signedIn = app.page.locator('button[name="signOut"]');
      await form.or(signedIn).first().waitFor({ timeout: UI });
      if (await signedIn.isVisible()) await signOut(app.page);
      await signIn(app.page, account);
      await app.page.locator('section.user-dock button[name="openSettings"]').click({ timeout: UI });
      dialog = app.page.getByRole('dialog');
      await dialog.locator('.side-nav-dialog-item[data-page="app"]').click({ timeout: UI });
    },
    { timeout: 90000 },
  );
  after(async () => {
    await app?.stop();
    await service?.stop();
  });
  const it = (name, body) =>
    test(
      name,
      { timeout: 60000 },
      withFailureRecord(() => app, body),
    );

  it('turns start at login on and off; the autostart entry appears and goes', async () => {
    const entry = path.join(process.env.XDG_CONFIG_HOME, 'autostart', 'Korvath.desktop');
    const toggle = dialog.getByRole('switch', { name: 'Launch on system startup' });
    await dialog.locator('.settings-switch[aria-checked="false"]:not(:disabled)').first().waitFor({ timeout: UI });
    await dialog
      .getByText('When enabled, Korvath starts automatically after you log in and waits in the system tray.')
      .waitFor({ timeout: UI });
    assert.equal(existsSync(entry), false);

    await toggle.click();
    await app.page.getByText('Launch on startup is now on').waitFor({ timeout: UI });
    assert.equal(await toggle.getAttribute('aria-checked'), 'true');
    await waitFor(() => existsSync(entry), { timeout: 10000, message: 'the autostart entry' });
    assert.match(readFileSync(entry, 'utf8'), /^Exec=.* --hidden$/m);

    await toggle.click();
    await app.page.getByText('Launch on startup is now off').waitFor({ timeout: UI });
    assert.equal(await toggle.getAttribute('aria-checked'), 'false');
    assert.equal(existsSync(entry), false);
  });

  it('checks for updates against the local service and finds none', async () => {
    await dialog.getByText('You can check for and install new releases from here.').waitFor({ timeout: UI });
    await dialog.getByRole('button', { name: 'Check for updates' }).click();
    await app.page.getByText('You are already using the latest version.').waitFor({ timeout: UI });
    assert.equal(await dialog.getByText(/^Update available/).count(), 0);
  });
});
