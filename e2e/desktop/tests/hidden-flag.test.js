// Only the exact "--hidden" argument starts the app without showing its window.
import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { App, withFailureRecord } from '../lib/app.js';

describe('start-up visibility', () => {
  let app;
  afterEach(async () => {
    await app?.stop();
    app = null;
  });

  const cases = [
    { arg: '--hidden', visible: false },
    { arg: '--hiddenx', visible: true },
    { arg: '--HIDDEN', visible: true },
  ];
  for (const { arg, visible } of cases) {
    test(
      `${arg} starts ${visible ? 'visible' : 'hidden'}`,
      { timeout: 90000 },
      withFailureRecord(
        () => app,
        async () => {
          app = await App.launch({ args: [arg] });
          await app.page.waitForLoadState('load');
          await sleep(300); // a window shown late in start-up would be caught here
          assert.equal(await app.isVisible(), visible);
        },
      ),
    );
  }
});
