import assert from 'node:assert/strict';
import { renameSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { call, createServerWithChannel, register, startTestServer, type Account, type TestServer } from './helpers.js';

/** Posts a file to the pre-signed target the way a browser does: the fields in order, then the file. */
async function upload(
  session: { uploadUrl: string; fields: Record<string, string> },
  bytes: Uint8Array<ArrayBuffer>,
  type: string,
) {
  const form = new FormData();
  for (const [key, value] of Object.entries(session.fields)) form.append(key, value);
  form.append('file', new Blob([bytes], { type }), 'file.bin');
  const response = await fetch(session.uploadUrl, { method: 'POST', body: form });
  await response.arrayBuffer();
  return response.status;
}

describe('pre-signed uploads', () => {
  let server: TestServer;
  let owner: Account;
  let channelId: string;

  before(async () => {
    server = await startTestServer();
    owner = await register(server, 'uploader');
    ({ channelId } = await createServerWithChannel(server, owner));
  });
  after(() => server.close());

  const session = async (size: number, contentType = 'text/plain', fileName = 'notes.txt') => {
    const result = await call(server, 'POST', `/channels/${channelId}/messages/attachments/upload-session`, {
      token: owner.accessToken,
      body: { fileName, contentType, size },
    });
    assert.equal(result.status, 200, JSON.stringify(result.body));
    return result.body;
  };

  test('a file over the policy size is refused with 413 and not stored', async () => {
    const s = await session(10);
    assert.equal(await upload(s, new Uint8Array(11), 'text/plain'), 413);
    assert.equal((await fetch(s.publicUrl)).status, 404);
  });

  test('a forged or tampered policy is refused', async () => {
    const s = await session(10);
    const policy = JSON.parse(Buffer.from(s.fields.policy, 'base64url').toString());
    const enlarged = Buffer.from(JSON.stringify({ ...policy, maxSize: 1_000_000 })).toString('base64url');
    const cases: Record<string, string>[] = [
      { ...s.fields, policy: enlarged },
      { ...s.fields, signature: '0'.repeat(64) },
      { ...s.fields, key: s.fields.key.replace('notes', 'other') },
      { key: s.fields.key, 'Content-Type': 'text/plain' },
    ];
    for (const fields of cases) assert.equal(await upload({ ...s, fields }, new Uint8Array(100), 'text/plain'), 403);
    assert.equal((await fetch(s.publicUrl)).status, 404);
  });

  test('a file within the policy is stored, attached to a message and served back safely', async () => {
    const text = new TextEncoder().encode('hello file');
    const s = await session(text.length, 'text/html', 'page.html');
    assert.equal(await upload(s, text, 'text/html'), 204);
    const served = await fetch(s.publicUrl);
    assert.equal(served.status, 200);
    assert.equal(await served.text(), 'hello file');
    assert.equal(served.headers.get('content-type'), 'text/html');
    assert.equal(served.headers.get('x-content-type-options'), 'nosniff');
    assert.match(served.headers.get('content-disposition') ?? '', /^attachment; filename\*=UTF-8''page\.html$/);

    const sent = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: owner.accessToken,
      body: { content: '', attachments: [{ objectKey: s.objectKey, fileName: 'page.html' }] },
    });
    assert.equal(sent.status, 200, JSON.stringify(sent.body));
    assert.equal(sent.body.attachments[0].url, s.publicUrl);
    assert.equal(sent.body.attachments[0].isImage, false);
  });

  test('images are served inline', async () => {
    const png = new Uint8Array([0x89, 0x50, 0x4e, 0x47]);
    const s = await session(png.length, 'image/png', 'pic.png');
    assert.equal(await upload(s, png, 'image/png'), 204);
    const served = await fetch(s.publicUrl);
    assert.equal(served.headers.get('content-type'), 'image/png');
    assert.match(served.headers.get('content-disposition') ?? '', /^inline/);
  });

  test('without the storage area the target answers 404', async () => {
    const s = await session(4);
    const root = join(server.dataDir, 'storage');
    renameSync(root, `${root}.away`);
    try {
      assert.equal(await upload(s, new Uint8Array(4), 'text/plain'), 404);
    } finally {
      renameSync(`${root}.away`, root);
    }
  });

  test('a session declaring more than the limit is refused up front', async () => {
    const result = await call(server, 'POST', `/channels/${channelId}/messages/attachments/upload-session`, {
      token: owner.accessToken,
      body: { fileName: 'big.bin', contentType: 'application/octet-stream', size: 1024 ** 3 },
    });
    assert.equal(result.status, 400);
    assert.equal(result.body.code, 'messages.attachment_upload_invalid');
  });
});
