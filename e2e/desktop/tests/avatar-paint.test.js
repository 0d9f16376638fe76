// What the shell's engine draws of the styles: a member without a picture shows a letter on a
// filled disc (a style the engine cannot read is dropped whole and leaves the disc transparent).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { newAccount, signIn, signOut } from '../../lib/auth-flow.js';
import { startChatService } from '../../lib/chat-service.js';
import { api, registerThroughApi } from '../../lib/demo-service.js';
import { App, withFailureRecord } from '../lib/app.js';

// The local build's baked API host.
const SERVICE_PORT = 5280;

describe('styles in the desktop engine', () => {
  const owner = newAccount('painter');
  let service;
  let app;
  before(
    async () => {
      service = await startChatService({ port: SERVICE_PORT });
      const { accessToken } = await registerThroughApi(service, owner);
      await api(service, 'POST', '/servers', { token: accessToken, body: { name: 'Paint check' } });
      app = await App.launch();
    },
    { timeout: 90000 },
  );
  after(async () => {
    await app?.stop();
    await service?.stop();
  });

  test(
    'a member avatar without a picture has a visible, non-transparent background',
    { timeout: 90000 },
    withFailureRecord(
      () => app,
      async () => {
        // An earlier file may have left a session in the keyring.
        const form = app.page.locator('form.login-form');
        const signedIn = app.page.locator('button[name="signOut"]');
        await form.or(signedIn).first().waitFor({ timeout: 15000 });
        if (await signedIn.isVisible()) await signOut(app.page);
        await signIn(app.page, owner);

        const avatar = app.page.locator('.members-panel .avatar').first();
        await avatar.waitFor({ timeout: 15000 });
        const paint = await avatar.evaluate((el) => {
          const style = getComputedStyle(el);
          const box = el.getBoundingClientRect();
          return {
            image: style.backgroundImage,
            colour: style.backgroundColor,
            width: box.width,
            height: box.height,
          };
        });
        assert.ok(paint.width > 0 && paint.height > 0, `the avatar takes room: ${JSON.stringify(paint)}`);
        assert.match(paint.image, /gradient/, `the avatar has its gradient: ${JSON.stringify(paint)}`);
        const alpha = /^rgba\(.*,\s*([\d.]+)\)$/.exec(paint.colour)?.[1];
        assert.ok(alpha === undefined || Number(alpha) > 0, `the avatar's base colour shows: ${paint.colour}`);
        assert.notEqual(paint.colour, 'transparent');
      },
    ),
  );
});
