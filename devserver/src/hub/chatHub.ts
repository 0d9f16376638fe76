import { randomBytes } from 'node:crypto';
import type { IncomingMessage } from 'node:http';
import type { Duplex } from 'node:stream';
import { WebSocketServer, type WebSocket } from 'ws';
import {
  checkHandshake,
  close,
  completion,
  invocation,
  MessageType,
  parseRecords,
  PING,
  RECORD_SEPARATOR,
  writeRecord,
  type HubMessage,
} from './protocol.js';
import { userGroup } from './groups.js';
import { ApiError } from '../http/errors.js';

/** A failure whose text is meant for the caller (sent as the completion's error). */
export class HubError extends Error {}

export interface HubCaller {
  connectionId: string;
  userId: string;
  /** The device session whose access token opened the connection. */
  sessionId: string;
}

export type HubMethod = (caller: HubCaller, args: unknown[]) => unknown;

export interface ChatHubOptions {
  /** Resolves a bearer token to its user and device session, or null. */
  authenticate(token: string): Promise<{ userId: string; sessionId: string } | null>;
  /** Whether the device session still holds; a connection of an ended session may not call. */
  sessionIsLive(sessionId: string, userId: string): boolean;
  methods: Record<string, HubMethod>;
  /** Called when a user's first connection opens and when the last one closes. */
  onPresence?(userId: string, connected: boolean): void;
  keepAliveMs?: number;
  clientTimeoutMs?: number;
  log?(line: string): void;
}

interface Connection {
  id: string;
  userId: string;
  sessionId: string;
  socket: WebSocket;
  groups: Set<string>;
  handshaken: boolean;
  lastReceivedAt: number;
  timer?: NodeJS.Timeout;
  queue: Promise<void>;
}

const NEGOTIATE_TOKEN_TTL_MS = 60_000;
/** The close reason for connections of a revoked or expired session. */
const SESSION_ENDED = 'Unauthorized: the session has ended.';
const MAX_FRAME_BYTES = 64 * 1024;

export class ChatHub {
  private readonly wss = new WebSocketServer({ noServer: true, maxPayload: MAX_FRAME_BYTES });
  private readonly connections = new Map<string, Connection>();
  private readonly groups = new Map<string, Set<string>>();
  private readonly pending = new Map<string, { userId: string; expiresAt: number }>();
  private readonly methods = new Map<string, HubMethod>();
  /** User id → time until which new connections are refused (development connection cuts). */
  private readonly refusedUntil = new Map<string, number>();
  private readonly keepAliveMs: number;
  private readonly clientTimeoutMs: number;

  constructor(private readonly options: ChatHubOptions) {
    for (const [name, method] of Object.entries(options.methods)) this.methods.set(name.toLowerCase(), method);
    this.keepAliveMs = options.keepAliveMs ?? 15_000;
    this.clientTimeoutMs = options.clientTimeoutMs ?? 30_000;
  }

  /** The negotiate answer: only WebSockets with text frames, no stateful reconnect. */
  negotiate(userId: string) {
    const now = Date.now();
    if (this.isRefused(userId))
      throw new ApiError(503, 'hub.unavailable', 'The hub is not accepting connections right now.');
    for (const [token, entry] of this.pending) if (entry.expiresAt < now) this.pending.delete(token);
    const connectionToken = randomBytes(16).toString('base64url');
    this.pending.set(connectionToken, { userId, expiresAt: now + NEGOTIATE_TOKEN_TTL_MS });
    return {
      negotiateVersion: 1,
      connectionId: randomBytes(16).toString('base64url'),
      connectionToken,
      availableTransports: [{ transport: 'WebSockets', transferFormats: ['Text'] }],
    };
  }

  /** Takes over an HTTP upgrade aimed at the hub path. */
  async handleUpgrade(request: IncomingMessage, socket: Duplex, head: Buffer): Promise<void> {
    const url = new URL(request.url ?? '/', 'http://localhost');
    const header = request.headers.authorization;
    const token =
      url.searchParams.get('access_token') ??
      (header?.startsWith('Bearer ') ? header.slice('Bearer '.length).trim() : '');
    const identity = token ? await this.options.authenticate(token) : null;
    if (!identity) return rejectUpgrade(socket, 401, 'Unauthorized');
    if (this.isRefused(identity.userId)) return rejectUpgrade(socket, 503, 'Service Unavailable');
    const connectionToken = url.searchParams.get('id');
    if (connectionToken !== null) {
      const entry = this.pending.get(connectionToken);
      this.pending.delete(connectionToken);
      if (!entry || entry.userId !== identity.userId || entry.expiresAt < Date.now()) {
        return rejectUpgrade(socket, 404, 'Not Found');
      }
    }
    this.wss.handleUpgrade(request, socket, head, (ws) => this.accept(ws, identity));
  }

  private accept(socket: WebSocket, { userId, sessionId }: { userId: string; sessionId: string }): void {
    const connection: Connection = {
      id: randomBytes(12).toString('base64url'),
      userId,
      sessionId,
      socket,
      groups: new Set(),
      handshaken: false,
      lastReceivedAt: Date.now(),
      queue: Promise.resolve(),
    };
    this.connections.set(connection.id, connection);
    // Until the handshake arrives the keep-alive timer doubles as the handshake timeout.
    connection.timer = setInterval(() => this.tick(connection), Math.min(this.keepAliveMs, 5_000));
    socket.on('message', (data, isBinary) => this.receive(connection, isBinary ? null : data.toString('utf8')));
    socket.on('close', () => this.drop(connection));
    socket.on('error', () => socket.terminate());
  }

  private tick(connection: Connection): void {
    const idle = Date.now() - connection.lastReceivedAt;
    if (idle > this.clientTimeoutMs) {
      this.closeConnection(connection, 'Server timeout elapsed without receiving a message from the client.');
      return;
    }
    if (!connection.handshaken) return;
    // A session can also end by running out (lifetime, idle): its connections go at the next beat.
    if (!this.options.sessionIsLive(connection.sessionId, connection.userId)) {
      this.closeConnection(connection, SESSION_ENDED);
      return;
    }
    this.write(connection, PING);
  }

  private receive(connection: Connection, frame: string | null): void {
    connection.lastReceivedAt = Date.now();
    let records: unknown[];
    try {
      if (frame === null) throw new Error('Binary frames are not supported by the json protocol.');
      records = parseRecords(frame);
    } catch (error) {
      this.closeConnection(connection, `Invalid message: ${(error as Error).message}`);
      return;
    }
    for (const record of records) {
      if (!connection.handshaken) {
        const problem = checkHandshake(record);
        if (problem) {
          this.write(connection, writeRecord({ error: problem }));
          connection.socket.close();
          return;
        }
        connection.handshaken = true;
        this.write(connection, '{}' + RECORD_SEPARATOR);
        this.attach(connection);
        continue;
      }
      this.dispatch(connection, record as HubMessage);
    }
  }

  /** Joins the user's own group and reports presence once the handshake succeeded. */
  private attach(connection: Connection): void {
    const wasConnected = this.isConnected(connection.userId, connection.id);
    this.addToGroup(connection.id, userGroup(connection.userId));
    clearInterval(connection.timer);
    connection.timer = setInterval(() => this.tick(connection), this.keepAliveMs);
    if (!wasConnected) this.options.onPresence?.(connection.userId, true);
  }

  private dispatch(connection: Connection, message: HubMessage): void {
    switch (message?.type) {
      case MessageType.Invocation: {
        const invocationId = typeof message.invocationId === 'string' ? message.invocationId : undefined;
        const target = typeof message.target === 'string' ? message.target : '';
        const args = Array.isArray(message.arguments) ? message.arguments : [];
        // One invocation at a time per connection, in arrival order.
        connection.queue = connection.queue.then(() => this.invoke(connection, invocationId, target, args));
        return;
      }
      case MessageType.StreamInvocation:
        if (typeof message.invocationId === 'string') {
          this.write(connection, completion(message.invocationId, { error: 'Streaming methods are not supported.' }));
        }
        return;
      case MessageType.Close:
        connection.socket.close();
        return;
      case MessageType.Ping:
      case MessageType.CancelInvocation:
      default:
        return; // pings only refresh the time-out; unknown types are ignored like the reference server does
    }
  }

  private async invoke(connection: Connection, invocationId: string | undefined, target: string, args: unknown[]) {
    if (!this.options.sessionIsLive(connection.sessionId, connection.userId)) {
      // The session ended while this connection was open: answer nothing more on it.
      if (invocationId !== undefined) this.write(connection, completion(invocationId, { error: 'Unauthorized' }));
      this.closeConnection(connection, SESSION_ENDED);
      return;
    }
    const method = this.methods.get(target.toLowerCase());
    let outcome: { result?: unknown; error?: string };
    if (!method) {
      outcome = { error: `Unknown hub method '${target}'` };
    } else {
      try {
        outcome = {
          result: await method(
            { connectionId: connection.id, userId: connection.userId, sessionId: connection.sessionId },
            args,
          ),
        };
      } catch (error) {
        outcome = {
          error:
            error instanceof HubError
              ? error.message
              : `An unexpected error occurred invoking '${target}' on the server.`,
        };
        if (!(error instanceof HubError)) this.options.log?.(`[hub] ${target} failed: ${(error as Error).stack}`);
      }
    }
    if (invocationId !== undefined) this.write(connection, completion(invocationId, outcome));
  }

  private write(connection: Connection, text: string): void {
    if (connection.socket.readyState === connection.socket.OPEN) connection.socket.send(text);
  }

  private closeConnection(connection: Connection, error?: string): void {
    this.write(connection, close(error, false));
    connection.socket.close();
    this.drop(connection);
  }

  private drop(connection: Connection): void {
    if (!this.connections.delete(connection.id)) return;
    clearInterval(connection.timer);
    for (const group of connection.groups) this.groups.get(group)?.delete(connection.id);
    if (connection.handshaken && !this.isConnected(connection.userId)) {
      this.options.onPresence?.(connection.userId, false);
    }
  }

  /** Whether the user has an open, handshaken connection (optionally ignoring one). */
  isConnected(userId: string, exceptConnectionId?: string): boolean {
    for (const id of this.groups.get(userGroup(userId)) ?? []) if (id !== exceptConnectionId) return true;
    return false;
  }

  addToGroup(connectionId: string, group: string): void {
    const connection = this.connections.get(connectionId);
    if (!connection) return;
    connection.groups.add(group);
    let members = this.groups.get(group);
    if (!members) this.groups.set(group, (members = new Set()));
    members.add(connectionId);
  }

  removeFromGroup(connectionId: string, group: string): void {
    this.connections.get(connectionId)?.groups.delete(group);
    const members = this.groups.get(group);
    members?.delete(connectionId);
    if (members?.size === 0) this.groups.delete(group);
  }

  /** Takes every connection of a user out of the groups the predicate picks (lost access). */
  removeUserFromGroups(userId: string, pick: (group: string) => boolean): void {
    for (const connectionId of [...(this.groups.get(userGroup(userId)) ?? [])]) {
      const connection = this.connections.get(connectionId);
      for (const group of [...(connection?.groups ?? [])]) if (pick(group)) this.removeFromGroup(connectionId, group);
    }
  }

  /** Sends one event to every connection in any of the groups, once per connection. */
  send(groups: string[], target: string, payload: unknown, options: { exceptUserId?: string } = {}): void {
    const text = invocation(target, [payload]);
    const reached = new Set<string>();
    for (const group of groups) {
      for (const id of this.groups.get(group) ?? []) {
        if (reached.has(id)) continue;
        reached.add(id);
        const connection = this.connections.get(id);
        if (connection && connection.userId !== options.exceptUserId) this.write(connection, text);
      }
    }
  }

  /** Like `send`, with a payload built once per receiving user (records with per-viewer flags). */
  sendPerUser(groups: string[], target: string, payloadFor: (userId: string) => unknown): void {
    const texts = new Map<string, string>();
    const reached = new Set<string>();
    for (const group of groups) {
      for (const id of this.groups.get(group) ?? []) {
        const connection = this.connections.get(id);
        if (reached.has(id) || !connection) continue;
        reached.add(id);
        let text = texts.get(connection.userId);
        if (text === undefined)
          texts.set(connection.userId, (text = invocation(target, [payloadFor(connection.userId)])));
        this.write(connection, text);
      }
    }
  }

  /** Closes every connection of an ended device session, telling its clients not to reconnect. */
  closeSession(sessionId: string): void {
    for (const connection of [...this.connections.values()]) {
      if (connection.sessionId === sessionId) this.closeConnection(connection, SESSION_ENDED);
    }
  }

  /**
   * Development aid: breaks every hub connection of a user the way a network loss would (no close
   * message, so clients reconnect) and refuses their new connections for `refuseMs`.
   * Returns how many connections were cut.
   */
  cutUser(userId: string, refuseMs: number): number {
    if (refuseMs > 0) this.refusedUntil.set(userId, Date.now() + refuseMs);
    let cut = 0;
    for (const connection of [...this.connections.values()]) {
      if (connection.userId !== userId) continue;
      connection.socket.terminate();
      this.drop(connection);
      cut += 1;
    }
    return cut;
  }

  private isRefused(userId: string): boolean {
    const until = this.refusedUntil.get(userId);
    if (until === undefined) return false;
    if (until > Date.now()) return true;
    this.refusedUntil.delete(userId);
    return false;
  }

  closeAll(): void {
    for (const connection of [...this.connections.values()])
      this.closeConnection(connection, 'Server is shutting down.');
    this.wss.close();
  }
}

function rejectUpgrade(socket: Duplex, status: number, reason: string): void {
  socket.write(`HTTP/1.1 ${status} ${reason}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
  socket.destroy();
}
