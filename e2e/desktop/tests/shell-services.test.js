// The shell's own services with the real binary: a global shortcut held through XTEST
// (xdotool) reaches the page as one press and one release, start at login writes and removes
// the XDG autostart entry, and a web link goes to the desktop's opener (a recording stand-in
// for xdg-open on PATH) in its normalised form.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { chmodSync, existsSync, mkdtempSync, readFileSync, realpathSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { promisify } from 'node:util';
import { waitFor } from '../../lib/processes.js';
import { App, appEnv, binaries, withFailureRecord } from '../lib/app.js';

const run = promisify(execFile);
const SHORTCUT_EVENT = 'global_shortcut:event';

describe('shell services in the desktop shell', () => {
  let app;
  let fakeBin;
  before(
    async () => {
      fakeBin = mkdtempSync(path.join(os.tmpdir(), 'korvath-fake-opener-'));
      const opener = path.join(fakeBin, 'xdg-open');
      writeFileSync(opener, '#!/bin/sh\nprintf \'%s\\n\' "$#" "$@" > "$0.tmp" && mv "$0.tmp" "$0.args"\n');
      chmodSync(opener, 0o755);
      app = await App.launch({ env: appEnv({ PATH: `${fakeBin}:${process.env.PATH}` }) });
    },
    { timeout: 90000 },
  );
  after(async () => {
    await app?.stop();
    if (fakeBin) rmSync(fakeBin, { recursive: true, force: true });
  });

  test(
    'a held global shortcut reports one press and one release',
    { timeout: 60000 },
    withFailureRecord(
      () => app,
      async () => {
        await app.recordEvents(SHORTCUT_EVENT);
        const registered = await app.invoke('global_shortcut:register', { shortcuts: ['Alt+Shift+V'], handler: 42 });
        assert.deepEqual(registered, { ok: true, value: null });
        assert.deepEqual(await app.invoke('global_shortcut:is_registered', { shortcut: 'Alt+Shift+V' }), {
          ok: true,
          value: true,
        });

        await run('xdotool', ['keydown', 'alt+shift+v']);
        await sleep(900); // past the auto-repeat delay
        await run('xdotool', ['keyup', 'alt+shift+v']);
        const events = await waitFor(
          async () => {
            const seen = await app.events(SHORTCUT_EVENT);
            return seen.length >= 2 ? seen : null;
          },
          { timeout: 10000, message: 'the shortcut events' },
        );
        await sleep(300);
        const all = await app.events(SHORTCUT_EVENT);
        assert.deepEqual(
          all.map((e) => e.state),
          ['Pressed', 'Released'],
        );
        for (const event of events) {
          assert.equal(event.channel, 42);
          assert.equal(event.shortcut, 'Alt+Shift+V');
          assert.equal(event.id, events[0].id);
        }

        assert.deepEqual(await app.invoke('global_shortcut:unregister', { shortcuts: ['Alt+Shift+V'] }), {
          ok: true,
          value: null,
        });
        await run('xdotool', ['key', 'alt+shift+v']);
        await sleep(300);
        assert.equal((await app.events(SHORTCUT_EVENT)).length, 2);
      },
    ),
  );

  test(
    'start at login writes the autostart entry with --hidden and removes it',
    { timeout: 30000 },
    withFailureRecord(
      () => app,
      async () => {
        const entry = path.join(process.env.XDG_CONFIG_HOME, 'autostart', 'Korvath.desktop');
        assert.deepEqual(await app.invoke('autostart:is_enabled'), { ok: true, value: false });
        assert.deepEqual(await app.invoke('autostart:enable'), { ok: true, value: null });
        assert.deepEqual(await app.invoke('autostart:is_enabled'), { ok: true, value: true });
        const exec = readFileSync(entry, 'utf8')
          .split('\n')
          .find((line) => line.startsWith('Exec='));
        assert.equal(exec, `Exec="${realpathSync(binaries.local())}" --hidden`);
        assert.deepEqual(await app.invoke('autostart:disable'), { ok: true, value: null });
        assert.equal(existsSync(entry), false);
        assert.deepEqual(await app.invoke('autostart:is_enabled'), { ok: true, value: false });
      },
    ),
  );

  test(
    'a web link goes to the desktop opener, other links are refused',
    { timeout: 30000 },
    withFailureRecord(
      () => app,
      async () => {
        assert.deepEqual(await app.invoke('open_external_url', { url: 'mailto:a@example.com' }), {
          ok: false,
          error: 'Yalnızca http veya https bağlantıları açılabilir.',
        });
        assert.deepEqual(await app.invoke('open_external_url', { url: 'HTTPS://Example.COM' }), {
          ok: true,
          value: null,
        });
        const recorded = path.join(fakeBin, 'xdg-open.args');
        await waitFor(() => existsSync(recorded), { timeout: 10000, message: 'the opener to run' });
        assert.equal(readFileSync(recorded, 'utf8'), '1\nhttps://example.com/\n');
      },
    ),
  );
});
