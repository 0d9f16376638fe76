import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { startTestServer, type TestServer } from './helpers.js';

describe('desktop release manifest', () => {
  test('answers 204 when no release is configured', async () => {
    const server = await startTestServer();
    try {
      const response = await fetch(`${server.origin}/downloads/desktop/latest.json`);
      assert.equal(response.status, 204);
      assert.equal(await response.text(), '');
      assert.equal((await fetch(`${server.origin}/downloads/desktop/korvath.tar.gz`)).status, 404);
    } finally {
      await server.close();
    }
  });

  describe('with a release directory', () => {
    let server: TestServer;
    let releaseDir: string;
    before(async () => {
      releaseDir = mkdtempSync(join(tmpdir(), 'korvath-release-'));
      writeFileSync(join(releaseDir, 'latest.json'), JSON.stringify({ version: '9.9.9', url: 'x', signature: 'y' }));
      writeFileSync(join(releaseDir, 'korvath-9.9.9.tar.gz'), Buffer.from([1, 2, 3]));
      writeFileSync(join(tmpdir(), 'korvath-outside.txt'), 'secret');
      server = await startTestServer({ desktopRelease: releaseDir });
    });
    after(async () => {
      await server.close();
      rmSync(releaseDir, { recursive: true, force: true });
      rmSync(join(tmpdir(), 'korvath-outside.txt'), { force: true });
    });

    test('serves the manifest and the archives beside it', async () => {
      const manifest = await fetch(`${server.origin}/downloads/desktop/latest.json`);
      assert.equal(manifest.status, 200);
      assert.equal((await manifest.json()).version, '9.9.9');
      const archive = await fetch(`${server.origin}/downloads/desktop/korvath-9.9.9.tar.gz`);
      assert.equal(archive.status, 200);
      assert.equal(archive.headers.get('content-type'), 'application/octet-stream');
      assert.deepEqual([...new Uint8Array(await archive.arrayBuffer())], [1, 2, 3]);
    });

    test('serves nothing outside the release directory', async () => {
      for (const path of ['..%2Fkorvath-outside.txt', '%2E%2E%2Fkorvath-outside.txt', '.hidden', 'missing.tar.gz']) {
        const response = await fetch(`${server.origin}/downloads/desktop/${path}`);
        assert.equal(response.status, 404, path);
      }
    });
  });
});
