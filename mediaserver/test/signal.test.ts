import {
  DisconnectReason,
  JoinRequest,
  LeaveRequest_Action,
  Ping,
  SignalRequest,
  SignalResponse,
  WrappedJoinRequest,
  WrappedJoinRequest_Compression,
} from '@livekit/protocol';
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { gzipSync } from 'node:zlib';
import WebSocket from 'ws';
import { KEYS_FILE, loadOrCreateKeys } from '../src/keys.js';
import { startTestMediaServer, type TestMediaServer } from './support/mediaServer.js';

/** A signal connection that collects every response, with a wait for the next of one kind. */
async function connect(server: TestMediaServer, token: string, joinRequest = new JoinRequest()) {
  const wrapped = new WrappedJoinRequest({
    compression: WrappedJoinRequest_Compression.GZIP,
    joinRequest: gzipSync(joinRequest.toBinary()),
  });
  const query = new URLSearchParams({
    access_token: token,
    join_request: Buffer.from(wrapped.toBinary()).toString('base64url'),
  });
  const socket = new WebSocket(`${server.url}/rtc/v1?${query}`);
  const received: SignalResponse[] = [];
  const waiters: (() => void)[] = [];
  socket.on('message', (data) => {
    received.push(SignalResponse.fromBinary(new Uint8Array(data as Buffer)));
    for (const wake of waiters.splice(0)) wake();
  });
  const closed = new Promise<void>((resolve) => socket.once('close', () => resolve()));
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  return {
    socket,
    closed,
    send: (message: SignalRequest['message']) => socket.send(new SignalRequest({ message }).toBinary()),
    async next<K extends NonNullable<SignalResponse['message']['case']>>(kind: K, timeoutMs = 3000) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const index = received.findIndex((r) => r.message.case === kind);
        if (index >= 0)
          return received.splice(index, 1)[0]!.message.value as Extract<
            SignalResponse['message'],
            { case: K }
          >['value'];
        if (Date.now() > deadline) throw new Error(`no ${kind} within ${timeoutMs} ms`);
        await new Promise<void>((resolve) => {
          waiters.push(resolve);
          setTimeout(resolve, 50);
        });
      }
    },
  };
}

describe('signalling', () => {
  let server: TestMediaServer;
  before(async () => {
    server = await startTestMediaServer();
  });
  after(() => server.close());

  test('the key pair is made once, private to its owner, and kept', () => {
    const file = join(server.dataDir, KEYS_FILE);
    assert.equal(statSync(file).mode & 0o777, 0o600);
    assert.deepEqual(loadOrCreateKeys(server.dataDir), server.keys);
    assert.ok(server.keys.apiSecret.length >= 32);
  });

  test('tokens are checked at the upgrade and by the validate call a client makes after a failed one', async () => {
    const foreign = { apiKey: server.keys.apiKey, apiSecret: 'x'.repeat(43) };
    const cases: [string, string, number][] = [
      ['valid', await server.token('ana'), 200],
      ['signed with another secret', await server.token('ana', {}, foreign), 401],
      ['missing', '', 401],
    ];
    for (const [label, token, status] of cases) {
      const response = await fetch(`${server.url.replace('ws', 'http')}/rtc/v1/validate?access_token=${token}`);
      assert.equal(response.status, status, label);
      assert.equal(response.headers.get('access-control-allow-origin'), '*', label);
      if (status !== 200) await assert.rejects(connect(server, token), /401/, label);
    }
  });

  test('the join answer carries what the client needs, and others hear of the newcomer', async () => {
    const ana = await connect(server, await server.token('ana'));
    const joined = await ana.next('join');
    assert.equal(joined.participant?.identity, 'ana');
    assert.equal(joined.participant?.name, 'ANA');
    assert.equal(joined.participant?.permission?.canPublish, true);
    assert.equal(joined.room?.name, 'room-1');
    assert.equal(joined.subscriberPrimary, false);
    assert.ok(joined.serverVersion && joined.serverInfo?.version);
    assert.ok(joined.serverInfo!.protocol < 18, 'pre-negotiated data channels are not offered');
    assert.ok(joined.pingInterval > 0 && joined.pingTimeout > joined.pingInterval);

    const ben = await connect(server, await server.token('ben', { canPublish: false }));
    const benJoined = await ben.next('join');
    assert.deepEqual(
      benJoined.otherParticipants.map((p) => p.identity),
      ['ana'],
    );
    assert.equal(benJoined.participant?.permission?.canPublish, false);
    const update = await ana.next('update');
    assert.deepEqual(
      update.participants.map((p) => p.identity),
      ['ben'],
    );

    ben.send({ case: 'pingReq', value: new Ping({ timestamp: 1234n }) });
    assert.equal((await ben.next('pongResp')).lastPingTimestamp, 1234n);
    ben.send({ case: 'ping', value: 99n });
    assert.ok((await ben.next('pong')) > 0n);

    ben.socket.close();
    const gone = await ana.next('update');
    assert.equal(gone.participants[0]?.identity, 'ben');
    assert.equal(gone.participants[0]?.state, 3 /* disconnected */);
    assert.ok(gone.participants[0]!.version > update.participants[0]!.version, 'versions rise');
    ana.socket.close();
    await ana.closed;
  });

  test('the same identity joining again replaces the older session', async () => {
    const first = await connect(server, await server.token('cem', { room: 'room-2' }));
    await first.next('join');
    const second = await connect(server, await server.token('cem', { room: 'room-2' }));
    await second.next('join');
    const leave = await first.next('leave');
    assert.equal(leave.reason, DisconnectReason.DUPLICATE_IDENTITY);
    await first.closed;
    assert.deepEqual(server.occupants('room-2'), ['cem']);
    second.socket.close();
    await second.closed;
    await new Promise((resolve) => setTimeout(resolve, 50));
    assert.deepEqual(server.occupants('room-2'), []);
  });

  test('a resume attempt is told to join afresh', async () => {
    const resuming = await connect(
      server,
      await server.token('dan'),
      new JoinRequest({ reconnect: true, participantSid: 'PA_old' }),
    );
    const leave = await resuming.next('leave');
    assert.equal(leave.action, LeaveRequest_Action.RECONNECT);
    await resuming.closed;
    assert.deepEqual(server.occupants('room-1'), []);
  });
});
