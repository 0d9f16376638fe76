import { DisconnectReason, LeaveRequest, LeaveRequest_Action, SignalRequest, SignalResponse } from '@livekit/protocol';
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import type { Duplex } from 'node:stream';
import { TokenVerifier } from 'livekit-server-sdk';
import { WebSocketServer, type WebSocket } from 'ws';
import type { ApiKeys } from './keys.js';
import { DEFAULT_DEPARTURE_TIMEOUT_MS, DepartureTracker, type Timers } from './room/departures.js';
import { readRoomGrant, type RoomGrant } from './room/grants.js';
import { MediaRoom, type RoomEvents } from './room/room.js';
import { decodeJoinRequest } from './signal/joinRequest.js';
import { WebhookNotifier } from './webhook/notifier.js';

export interface MediaServerOptions {
  port: number;
  keys: ApiKeys;
  /** Loopback address that gets signed participant events (joined, and really left). */
  webhookUrl?: string;
  /** How long a lost connection may take to come back before its participant has left. */
  departureTimeoutMs?: number;
  /** For tests: the timers that end lost connections. */
  departureTimers?: Timers;
  log(line: string): void;
}

export interface RunningMediaServer {
  port: number;
  /** The address clients connect to. */
  url: string;
  /** Identities in a room now (for tests and diagnostics). */
  occupants(room: string): string[];
  close(): Promise<void>;
}

const MAX_SIGNAL_BYTES = 1024 * 1024;

/**
 * The signalling endpoint on 127.0.0.1: `/rtc/v1` (the single-connection join, offer included)
 * and its `/validate` companion that clients ask after a failed upgrade.
 */
export async function startMediaServer(options: MediaServerOptions): Promise<RunningMediaServer> {
  const verifier = new TokenVerifier(options.keys.apiKey, options.keys.apiSecret);
  const rooms = new Map<string, MediaRoom>();
  const wss = new WebSocketServer({ noServer: true, maxPayload: MAX_SIGNAL_BYTES });

  const verify = async (token: string | null): Promise<RoomGrant | null> => {
    if (!token) return null;
    try {
      return readRoomGrant(await verifier.verify(token));
    } catch {
      return null;
    }
  };

  const notifier = options.webhookUrl ? new WebhookNotifier(options.webhookUrl, options.keys, options.log) : null;
  const departures = new DepartureTracker(
    options.departureTimeoutMs ?? DEFAULT_DEPARTURE_TIMEOUT_MS,
    {
      joined: (room, participant) => void notifier?.send('participant_joined', room, participant),
      left: (room, participant) => {
        options.log(`[media] ${participant.identity} has left room ${room.name}`);
        void notifier?.send('participant_left', room, participant);
      },
    },
    options.departureTimers,
  );
  const roomEvents: RoomEvents = {
    arrived: (room, participant) => departures.arrived(room.info(), participant.info()),
    departed: (room, participant, kind) => departures.departed(room.name, participant.info(), kind),
    empty: (room) => {
      if (rooms.get(room.name) === room) rooms.delete(room.name);
    },
  };

  const roomFor = (name: string) => {
    let room = rooms.get(name);
    if (!room) {
      room = new MediaRoom(name, roomEvents, options.log);
      rooms.set(name, room);
    }
    return room;
  };

  const server = createServer((request, response) => void handleHttp(request, response));

  async function handleHttp(request: IncomingMessage, response: ServerResponse) {
    const url = new URL(request.url ?? '/', 'http://127.0.0.1');
    // Clients read the validate answer from a web page on another origin; it carries no secret.
    response.setHeader('Access-Control-Allow-Origin', '*');
    if (request.method !== 'GET') return reply(response, 405, 'method not allowed');
    if (url.pathname === '/') return reply(response, 200, 'OK');
    if (url.pathname === '/rtc/v1/validate' || url.pathname === '/rtc/validate') {
      const grant = await verify(url.searchParams.get('access_token'));
      return grant ? reply(response, 200, 'success') : reply(response, 401, 'invalid token');
    }
    return reply(response, 404, 'not found');
  }

  server.on('upgrade', (request: IncomingMessage, socket: Duplex, head: Buffer) => {
    void upgrade(request, socket, head).catch((error) => {
      options.log(`[media] upgrade failed: ${(error as Error).message}`);
      socket.destroy();
    });
  });

  async function upgrade(request: IncomingMessage, socket: Duplex, head: Buffer) {
    const url = new URL(request.url ?? '/', 'http://127.0.0.1');
    // Only the single-connection protocol is served; the older two-connection path is not.
    if (url.pathname !== '/rtc/v1') return rejectUpgrade(socket, 404, 'Not Found');
    const grant = await verify(url.searchParams.get('access_token'));
    if (!grant) return rejectUpgrade(socket, 401, 'Unauthorized');
    const raw = url.searchParams.get('join_request');
    let joinRequest;
    try {
      joinRequest = raw ? decodeJoinRequest(raw) : undefined;
    } catch {
      return rejectUpgrade(socket, 400, 'Bad Request');
    }
    wss.handleUpgrade(request, socket, head, (ws) => {
      if (joinRequest?.reconnect) {
        // Sessions are not resumed: the client is told to join afresh.
        sendLeave(ws, LeaveRequest_Action.RECONNECT, DisconnectReason.STATE_MISMATCH);
        return;
      }
      accept(ws, grant, joinRequest?.publisherOffer);
    });
  }

  function accept(ws: WebSocket, grant: RoomGrant, offer: Parameters<MediaRoom['join']>[2]) {
    const session = roomFor(grant.room).join(grant, ws, offer);
    options.log(`[media] ${grant.identity} joined room ${grant.room}`);
    ws.on('message', (data, isBinary) => {
      if (!isBinary) return;
      let request: SignalRequest;
      try {
        request = SignalRequest.fromBinary(new Uint8Array(data as Buffer));
      } catch {
        return;
      }
      session.receive(request);
    });
    ws.on('close', () => {
      if (!session.isClosed) options.log(`[media] ${grant.identity} left room ${grant.room}`);
      session.close(DisconnectReason.CLIENT_INITIATED, false);
    });
    ws.on('error', () => ws.terminate());
  }

  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port, '127.0.0.1', () => resolve());
  });
  const address = server.address();
  const port = typeof address === 'object' && address ? address.port : options.port;

  return {
    port,
    url: `ws://127.0.0.1:${port}`,
    occupants: (name) => rooms.get(name)?.identities() ?? [],
    async close() {
      // Shutting down is not everyone leaving: clients see the connection drop and handle it.
      departures.dispose();
      for (const room of [...rooms.values()]) room.close();
      for (const client of wss.clients) client.terminate();
      wss.close();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}

function sendLeave(ws: WebSocket, action: LeaveRequest_Action, reason: DisconnectReason) {
  const message = new SignalResponse({
    message: { case: 'leave', value: new LeaveRequest({ action, reason, canReconnect: true }) },
  });
  ws.send(message.toBinary(), () => ws.close());
}

function reply(response: ServerResponse, status: number, text: string) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  response.end(text);
}

function rejectUpgrade(socket: Duplex, status: number, reason: string): void {
  socket.write(`HTTP/1.1 ${status} ${reason}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
  socket.destroy();
}
