import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { App, withFailureRecord } from '../lib/app.js';
let app;
before(async () => { app = await App.launch(); });
after(async () => { await app?.stop(); });
test('deliberate failure', withFailureRecord(() => app, async () => { assert.equal(1, 2); }));
