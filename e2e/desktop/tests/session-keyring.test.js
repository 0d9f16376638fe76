// The session in the desktop shell: tokens go to the Secret Service (the suite's own unlocked
// gnome-keyring), survive a restart there, and are found in no web storage and no file.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { newAccount, register, signOut, waitForSignedIn } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { waitFor } from '../../lib/processes.js';
import { dumpWebStorage, watchIssuedTokens } from '../../lib/web-storage.js';
import { App, withFailureRecord } from '../lib/app.js';
import { filesContaining } from '../lib/file-scan.js';
import { listSecrets } from '../lib/secret-service.js';
import { TrayDriver } from '../lib/tray.js';

// The local build's baked API host.
const SERVICE_PORT = 5280;
const APP_SERVICE = 'com.vrenn.korvath.beta';

describe('session in the desktop shell', () => {
  const account = newAccount('desk');
  const issued = [];
  let service;
  let tray;
  let app;
  before(
    async () => {
      service = await startChatService({ port: SERVICE_PORT });
      tray = new TrayDriver();
    },
    { timeout: 60000 },
  );
  after(async () => {
    tray?.close();
    await app?.stop();
    await service?.stop();
  });
  const it = (name, body) =>
    test(
      name,
      { timeout: 120000 },
      withFailureRecord(() => app, body),
    );

  async function launch() {
    app = await App.launch();
    const tokens = watchIssuedTokens(app.page);
    issued.push(tokens);
    return tokens;
  }
  const allIssued = () => issued.flatMap((t) => [...t.access, ...t.refresh]);

  async function storedAppSecrets() {
    return (await listSecrets()).filter(
      (s) => Object.values(s.attributes).includes(APP_SERVICE) || s.label.includes(APP_SERVICE),
    );
  }

  /** Waits until the keyring holds the app's two tokens and returns them. */
  function appSecrets() {
    return waitFor(
      async () => {
        const mine = await storedAppSecrets();
        const byKey = (key) => mine.find((s) => Object.values(s.attributes).includes(key) || s.label.includes(key));
        const access = byKey('accessToken');
        const refresh = byKey('refreshToken');
        return access && refresh ? { access: access.secret.trim(), refresh: refresh.secret.trim() } : null;
      },
      { timeout: 10000, message: 'both tokens in the Secret Service' },
    );
  }

  async function assertNotInWebStorage(tokens) {
    const stored = await dumpWebStorage(app.page);
    for (const token of tokens) assert.ok(!stored.includes(token), 'a token was found in web storage');
  }

  it('a registration stores both tokens in the Secret Service and none in web storage', async () => {
    const tokens = await launch();
    await app.chooseLanguage('tr'); // the tray's Turkish quit entry below
    await register(app.page, account);
    const secrets = await appSecrets();
    assert.equal(secrets.access, tokens.access.at(-1));
    assert.equal(secrets.refresh, tokens.refresh.at(-1));
    await assertNotInWebStorage(allIssued());
  });

  it('after a restart the user is still signed in and no file holds a token', async () => {
    await tray.clickMenuItem('Uygulamayı kapat');
    assert.equal((await app.process.waitForExit(15000)).code, 0);
    await app.stop();

    await launch();
    await waitForSignedIn(app.page, account);
    const secrets = await appSecrets();
    const everyToken = [...new Set([...allIssued(), secrets.access, secrets.refresh])];
    await assertNotInWebStorage(everyToken);

    const { HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME } = process.env;
    const leaks = filesContaining([HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME], everyToken, {
      skip: [path.join(XDG_DATA_HOME, 'keyrings')], // the Secret Service's own encrypted store
    });
    assert.deepEqual(leaks, []);
  });

  // Also leaves the keyring empty for the files that run after this one.
  it('signing out removes both tokens from the Secret Service', async () => {
    await signOut(app.page);
    await waitFor(async () => (await storedAppSecrets()).length === 0, {
      timeout: 10000,
      message: "the Secret Service to hold none of the app's tokens",
    });
  });
});
