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
  let serverId: string;
  let channelId: string;

  before(async () => {
    server = await startTestServer();
    owner = await register(server, 'uploader');
    ({ serverId, channelId } = await createServerWithChannel(server, owner));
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
  test('an object key takes one upload: the same form posted again or at once is refused', async () => {
    const s = await session(5);
    assert.equal(await upload(s, new TextEncoder().encode('first'), 'text/plain'), 204);
    assert.equal(await upload(s, new TextEncoder().encode('again'), 'text/plain'), 403);
    assert.equal(await (await fetch(s.publicUrl)).text(), 'first');

    const racing = await session(5);
    const statuses = await Promise.all(
      ['one..', 'two..'].map((t) => upload(racing, new TextEncoder().encode(t), 'text/plain')),
    );
    assert.deepEqual(statuses.sort(), [204, 403]);
  });

  test('deleting a message, or the channel it is in, withdraws its files', async () => {
    const other = await call(server, 'POST', `/servers/${serverId}/channels`, {
      token: owner.accessToken,
      body: { name: 'doomed', type: 'text' },
    });
    const sendWithFile = async (channel: string) => {
      const s = await call(server, 'POST', `/channels/${channel}/messages/attachments/upload-session`, {
        token: owner.accessToken,
        body: { fileName: 'notes.txt', contentType: 'text/plain', size: 4 },
      });
      assert.equal(await upload(s.body, new TextEncoder().encode('data'), 'text/plain'), 204);
      const sent = await call(server, 'POST', `/channels/${channel}/messages`, {
        token: owner.accessToken,
        body: { content: 'file', attachments: [{ objectKey: s.body.objectKey, fileName: 'notes.txt' }] },
      });
      assert.equal((await fetch(s.body.publicUrl)).status, 200);
      return { url: s.body.publicUrl as string, id: sent.body.id as string, attachmentId: sent.body.attachments[0].id };
    };

    const inMessage = await sendWithFile(channelId);
    const inChannel = await sendWithFile(other.body.id);
    const removals = [
      `/channels/${channelId}/messages/${inMessage.id}`,
      `/servers/${serverId}/channels/${other.body.id}`,
    ];
    for (const path of removals)
      assert.equal((await call(server, 'DELETE', path, { token: owner.accessToken })).status, 204);
    for (const { url } of [inMessage, inChannel]) assert.equal((await fetch(url)).status, 404);
    const access = await call(
      server,
      'GET',
      `/channels/${channelId}/messages/${inMessage.id}/attachments/${inMessage.attachmentId}/access-url`,
      { token: owner.accessToken },
    );
    assert.equal(access.status, 404);
  });

  test('malformed forms and file addresses answer 400 with a code', async () => {
    const s = await session(100);
    const boundary = 'cut-boundary';
    const head = Object.entries(s.fields)
      .map(([k, v]) => `--${boundary}\r\nContent-Disposition: form-data; name="${k}"\r\n\r\n${v}\r\n`)
      .join('');
    const cutOff = `${head}--${boundary}\r\nContent-Disposition: form-data; name="file"; filename="a"\r\nContent-Type: text/plain\r\n\r\nhalf a fi`;
    const requests: [string, () => Promise<Response>][] = [
      [
        'a form without a boundary',
        () => fetch(s.uploadUrl, { method: 'POST', headers: { 'Content-Type': 'multipart/form-data' }, body: 'x' }),
      ],
      [
        'a form cut off inside the file',
        () =>
          fetch(s.uploadUrl, {
            method: 'POST',
            headers: { 'Content-Type': `multipart/form-data; boundary=${boundary}` },
            body: cutOff,
          }),
      ],
      ['a lone percent sign', () => fetch(`${server.origin}/storage/files/%25`)],
      ['a broken escape', () => fetch(`${server.origin}/storage/files/%E0%A4%A`)],
      ['a path that is no object key', () => fetch(`${server.origin}/storage/files/..%2F..%2Fkorvath.sqlite`)],
    ];
    for (const [name, send] of requests) {
      const response = await send();
      assert.equal(response.status, 400, name);
      assert.match((await response.json()).code, /^[a-z_]+\.[a-z_]+$/, name);
    }
    assert.equal((await fetch(s.publicUrl)).status, 404);
  });
});
