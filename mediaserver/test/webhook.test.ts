import { LeaveRequest, SignalRequest } from '@livekit/protocol';
import { WebhookReceiver } from 'livekit-server-sdk';
import assert from 'node:assert/strict';
import { createServer, type Server } from 'node:http';
import { after, before, describe, test } from 'node:test';
import WebSocket from 'ws';
import { readCliOptions } from '../src/options.js';
import { startTestMediaServer, type TestMediaServer } from './support/mediaServer.js';

interface Received {
  body: string;
  authorization: string;
  contentType: string;
}

/** A loopback listener that keeps every request it gets, with a wait for the next ones. */
async function startListener() {
  const received: Received[] = [];
  let wake = () => {};
  const server: Server = createServer((request, response) => {
    let body = '';
    request.setEncoding('utf8');
    request.on('data', (chunk) => {
      body += chunk;
    });
    request.on('end', () => {
      received.push({
        body,
        authorization: request.headers.authorization ?? '',
        contentType: request.headers['content-type'] ?? '',
      });
      response.end();
      wake();
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as { port: number };
  return {
    url: `http://127.0.0.1:${port}/api/media/webhook`,
    received,
    async count(n: number, timeoutMs = 3000) {
      const deadline = Date.now() + timeoutMs;
      while (received.length < n) {
        if (Date.now() > deadline) throw new Error(`${received.length} of ${n} requests within ${timeoutMs} ms`);
        await new Promise<void>((resolve) => {
          wake = resolve;
          setTimeout(resolve, 50);
        });
      }
      return received.slice(0, n);
    },
    close: () => new Promise<void>((resolve) => server.close(() => resolve())),
  };
}

async function connect(media: TestMediaServer, identity: string) {
  const socket = new WebSocket(`${media.url}/rtc/v1?access_token=${await media.token(identity)}`);
  await new Promise((resolve, reject) => {
    socket.once('message', resolve);
    socket.once('error', reject);
  });
  return socket;
}

describe('participant webhooks', () => {
  let listener: Awaited<ReturnType<typeof startListener>>;
  let media: TestMediaServer;
  const logs: string[] = [];
  before(async () => {
    listener = await startListener();
    media = await startTestMediaServer({
      webhookUrl: listener.url,
      departureTimeoutMs: 200,
      log: (line) => logs.push(line),
    });
  });
  after(async () => {
    await media.close();
    await listener.close();
  });

  test('joins and real departures are posted, signed over the exact body with the media keys', async () => {
    const receiver = new WebhookReceiver(media.keys.apiKey, media.keys.apiSecret);
    const ana = await connect(media, 'ana');
    ana.send(new SignalRequest({ message: { case: 'leave', value: new LeaveRequest() } }).toBinary());
    await new Promise((resolve) => ana.once('close', resolve));
    const ben = await connect(media, 'ben');
    const lostAt = Date.now();
    ben.terminate();

    const requests = await listener.count(4);
    assert.ok(Date.now() - lostAt >= 200, 'a lost connection is given the timeout to come back');
    const events = [];
    for (const request of requests) {
      assert.equal(request.contentType, 'application/webhook+json');
      events.push(await receiver.receive(request.body, request.authorization));
    }
    assert.deepEqual(
      events.map((e) => `${e.event} ${e.participant?.identity} ${e.room?.name}`),
      [
        'participant_joined ana room-1',
        'participant_left ana room-1',
        'participant_joined ben room-1',
        'participant_left ben room-1',
      ],
    );
    const left = events[1]!;
    assert.ok(left.participant!.joinedAtMs > 0n && left.participant!.joinedAt === left.participant!.joinedAtMs / 1000n);
    assert.equal(left.participant!.sid, events[0]!.participant!.sid);

    // The signature covers the body: a changed body or another secret fails verification.
    const { body, authorization } = requests[1]!;
    await assert.rejects(receiver.receive(body.replace('ana', 'ann'), authorization), /sha256/);
    await assert.rejects(new WebhookReceiver(media.keys.apiKey, 'y'.repeat(43)).receive(body, authorization));
  });

  test('a receiver that is down costs a log line, not the room', async () => {
    await listener.close();
    const carl = await connect(media, 'carl');
    carl.close();
    const failed = (line: string) => line.includes('webhook participant_left for carl failed: fetch failed');
    const deadline = Date.now() + 3000;
    while (!logs.some(failed) && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 50));
    assert.ok(logs.some(failed), logs.join('\n'));
    assert.ok(await connect(media, 'dana'), 'the server still takes connections');
  });

  test('the webhook address must be plain http on loopback', () => {
    const cases: [string, string | RegExp][] = [
      ['http://127.0.0.1:5280/api/media/webhook', 'http://127.0.0.1:5280/api/media/webhook'],
      ['http://[::1]:5280/api/media/webhook', 'http://[::1]:5280/api/media/webhook'],
      ['https://127.0.0.1:5280/hook', /invalid webhook address/],
      ['http://localhost:5280/hook', /invalid webhook address/],
      ['http://10.0.0.2:5280/hook', /invalid webhook address/],
      ['http://user:pw@127.0.0.1:5280/hook', /invalid webhook address/],
      ['not a url', /invalid webhook address/],
    ];
    for (const [value, expected] of cases) {
      const read = () => readCliOptions(['--webhook-url', value], {}, '/tmp/unused');
      if (typeof expected === 'string') assert.equal((read() as { webhookUrl?: string }).webhookUrl, expected, value);
      else assert.throws(read, expected, value);
    }
    const fromEnv = readCliOptions(
      ['--departure-timeout', '2.5'],
      { KORVATH_MEDIA_WEBHOOK_URL: 'http://127.0.0.1:1/h' },
      '/tmp/unused',
    );
    assert.deepEqual(fromEnv !== 'help' && [fromEnv.webhookUrl, fromEnv.departureTimeoutMs], [
      'http://127.0.0.1:1/h',
      2500,
    ]);
    assert.throws(() => readCliOptions(['--departure-timeout', '-1'], {}, '/tmp/unused'), /departure-timeout/);
  });
});
