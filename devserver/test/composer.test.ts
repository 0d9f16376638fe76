import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  call,
  connectHub,
  createServerWithChannel,
  register,
  startTestServer,
  type Account,
  type HubClient,
  type TestServer,
} from './helpers.js';

describe('composer extras: bot commands, stickers, voice files and the GIF stand-in', () => {
  let server: TestServer;
  let owner: Account;
  let serverId: string;
  let channelId: string;
  let hub: HubClient;

  before(async () => {
    server = await startTestServer();
    owner = await register(server, 'composer');
    ({ serverId, channelId } = await createServerWithChannel(server, owner));
    hub = await connectHub(server, owner.accessToken);
    await hub.connection.invoke('JoinChannel', channelId);
  });
  after(async () => {
    await hub.stop();
    await server.close();
  });

  const commands = async () =>
    (await call(server, 'GET', `/servers/${serverId}/commands`, { token: owner.accessToken })).body;
  const runCommand = (commandId: string, rawInput: string) =>
    call(server, 'POST', `/channels/${channelId}/interactions/commands`, {
      token: owner.accessToken,
      body: { commandId, rawInput },
    });

  test("lists the bots' commands with their options, one name offered by two bots", async () => {
    const list = await commands();
    const roll = list.find((c: any) => c.name === 'roll');
    assert.deepEqual(roll.options, [{ name: 'sides', required: false }]);
    assert.equal(roll.botDisplayName, 'Dicey');
    assert.deepEqual(
      list
        .filter((c: any) => c.name === 'ping')
        .map((c: any) => c.botDisplayName)
        .sort(),
      ['Dicey', 'Echo'],
    );
  });

  test("a command run posts the bot's answer as a new message, with mentions defused", async () => {
    const echo = (await commands()).find((c: any) => c.name === 'echo');
    const arriving = hub.next('NewMessage', (m) => m.content.startsWith('hi'));
    const result = await runCommand(echo.id, `/echo hi <@${owner.id}>`);
    assert.equal(result.status, 204, JSON.stringify(result.body));
    const message = await arriving;
    assert.equal(message.authorDisplayName, 'Echo');
    assert.ok(!message.content.includes(`<@${owner.id}>`));
  });

  for (const [name, raw, code] of [
    ['a name that does not match the command', '/ping', 'messages.command_name_mismatch'],
    ['input that is not a command', 'roll 6', 'messages.command_format_invalid'],
    ['a value the command cannot use', '/roll many', 'messages.command_validation_failed'],
  ] as const) {
    test(`refuses ${name}`, async () => {
      const roll = (await commands()).find((c: any) => c.name === 'roll');
      const result = await runCommand(roll.id, raw);
      assert.equal(result.status, 400);
      assert.equal(result.body.code, code);
    });
  }

  test('a sticker message needs no text and carries the sticker, whose image is served', async () => {
    const stickers = (await call(server, 'GET', `/servers/${serverId}/stickers`, { token: owner.accessToken })).body;
    assert.ok(stickers.length >= 1);
    const sent = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: owner.accessToken,
      body: { content: '', replyToMessageId: null, attachments: [], stickerId: stickers[0].id },
    });
    assert.equal(sent.status, 200, JSON.stringify(sent.body));
    assert.deepEqual(sent.body.sticker, stickers[0]);
    const image = await fetch(stickers[0].url);
    assert.equal(image.headers.get('content-type'), 'image/png');
    assert.deepEqual([...new Uint8Array(await image.arrayBuffer()).slice(1, 4)], [0x50, 0x4e, 0x47]);

    const foreign = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: owner.accessToken,
      body: { content: '', attachments: [], stickerId: 'not-a-sticker' },
    });
    assert.equal(foreign.status, 400);
  });

  test('a recorded voice file goes through the upload flow and is served inline as audio', async () => {
    const bytes = new Uint8Array([0x1a, 0x45, 0xdf, 0xa3, 1, 2, 3]);
    const session = await call(server, 'POST', `/channels/${channelId}/messages/attachments/upload-session`, {
      token: owner.accessToken,
      body: { fileName: 'voice-1.webm', contentType: 'audio/webm', size: bytes.length },
    });
    assert.equal(session.status, 200);
    const form = new FormData();
    for (const [key, value] of Object.entries(session.body.fields as Record<string, string>)) form.append(key, value);
    form.append('file', new Blob([bytes], { type: 'audio/webm' }), 'voice-1.webm');
    assert.equal((await fetch(session.body.uploadUrl, { method: 'POST', body: form })).status, 204);
    const sent = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: owner.accessToken,
      body: { content: '', attachments: [{ objectKey: session.body.objectKey, fileName: 'voice-1.webm' }] },
    });
    assert.equal(sent.body.attachments[0].contentType, 'audio/webm');
    const served = await fetch(session.body.publicUrl);
    assert.match(served.headers.get('content-disposition') ?? '', /^inline/);
  });

  test('the GIF configuration points at the stand-in, which answers trending, search, paging and 429', async () => {
    const config = (await call(server, 'GET', '/gifs/config', { token: owner.accessToken })).body;
    assert.equal(config.customerId, owner.id);
    const get = (path: string) => fetch(`${config.baseUrl}/${encodeURIComponent(config.apiKey)}/${path}`);

    const trending = await (await get('gifs/trending?page=1&per_page=4&locale=en_US')).json();
    assert.equal(trending.data.data.length, 4);
    assert.equal(trending.data.has_next, true);
    const second = await (await get('gifs/trending?page=2&per_page=4')).json();
    assert.equal(second.data.current_page, 2);
    assert.equal(second.data.has_next, false);

    const cats = await (await get('gifs/search?q=cat&page=1&per_page=24')).json();
    assert.deepEqual(
      cats.data.data.map((g: any) => g.id),
      ['cat'],
    );
    const gif = await fetch(cats.data.data[0].file.md.gif.url);
    assert.equal(
      Buffer.from(await gif.arrayBuffer())
        .subarray(0, 6)
        .toString('ascii'),
      'GIF89a',
    );

    assert.equal((await get('gifs/search?q=429')).status, 429);
    assert.equal((await fetch(`${config.baseUrl}/wrong-key/gifs/trending`)).status, 401);
  });
});

describe('GIFs switched off', () => {
  let server: TestServer;
  before(async () => {
    server = await startTestServer({ gifStandIn: false });
  });
  after(() => server.close());

  test('the configuration answers 204 and the stand-in is gone', async () => {
    const owner = await register(server, 'nogifs');
    const config = await call(server, 'GET', '/gifs/config', { token: owner.accessToken });
    assert.equal(config.status, 204);
    assert.equal((await fetch(`${server.origin}/klipy/api/v1/x/gifs/trending`)).status, 404);
  });
});
