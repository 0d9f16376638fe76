import { HubConnectionBuilder, HttpTransportType, LogLevel, type HubConnection } from '@microsoft/signalr';
import { startTestServer, type TestServer } from '../src/testing/startTestServer.js';

export { startTestServer, type TestServer };

export interface ApiResult<T = any> {
  status: number;
  body: T;
}

/** One JSON call over real HTTP; never throws on an error status. */
export async function call<T = any>(
  server: TestServer,
  method: string,
  path: string,
  options: { token?: string; body?: unknown; rawBody?: string; headers?: Record<string, string> } = {},
): Promise<ApiResult<T>> {
  const response = await fetch(`${server.api}${path}`, {
    method,
    headers: {
      ...(options.body !== undefined ? { 'Content-Type': 'application/json' } : {}),
      ...(options.token ? { Authorization: `Bearer ${options.token}` } : {}),
      ...options.headers,
    },
    body: options.rawBody ?? (options.body !== undefined ? JSON.stringify(options.body) : undefined),
  });
  const text = await response.text();
  return { status: response.status, body: text ? JSON.parse(text) : undefined };
}

export interface Account {
  id: string;
  username: string;
  password: string;
  accessToken: string;
  refreshToken: string;
}

let counter = 0;

/** Registers a fresh account, accepting the current required agreements. */
export async function register(server: TestServer, name = `user${++counter}`): Promise<Account> {
  const catalog = await call(server, 'GET', '/legal/catalog');
  const accepted = catalog.body.documents
    .filter((d: any) => d.requiredForRegistration)
    .map((d: any) => ({ slug: d.slug, version: d.version }));
  const password = `pw-${name}-secret`;
  const result = await call(server, 'POST', '/auth/register', {
    body: {
      username: name,
      email: `${name}@example.test`,
      password,
      displayName: name.toUpperCase(),
      acceptedLegalDocuments: accepted,
    },
  });
  if (result.status !== 200)
    throw new Error(`register ${name} failed: ${result.status} ${JSON.stringify(result.body)}`);
  return {
    id: result.body.user.id,
    username: name,
    password,
    accessToken: result.body.accessToken,
    refreshToken: result.body.refreshToken,
  };
}

/** Creates a server owned by `owner` and returns it with its first text channel. */
export async function createServerWithChannel(server: TestServer, owner: Account, name = 'Test server') {
  const created = await call(server, 'POST', '/servers', { token: owner.accessToken, body: { name } });
  const channels = await call(server, 'GET', `/servers/${created.body.id}/channels`, { token: owner.accessToken });
  const channel = channels.body.find((c: any) => c.type === 'text');
  return { serverId: created.body.id as string, channelId: channel.id as string };
}

/** Brings `member` into the server through an invite. */
export async function joinServer(server: TestServer, owner: Account, member: Account, serverId: string) {
  const invite = await call(server, 'POST', `/servers/${serverId}/invites`, { token: owner.accessToken, body: {} });
  const joined = await call(server, 'POST', `/invites/${invite.body.code}/join`, { token: member.accessToken });
  if (joined.status !== 200) throw new Error(`join failed: ${joined.status}`);
}

/** A hub client that records every event it receives, by name. */
export interface HubClient {
  connection: HubConnection;
  events: Map<string, unknown[]>;
  /** Resolves with the first payload of `event` that matches, or rejects after the time-out. */
  next(event: string, match?: (payload: any) => boolean, timeoutMs?: number): Promise<any>;
  stop(): Promise<void>;
}

export async function connectHub(server: TestServer, token: string | (() => string)): Promise<HubClient> {
  const connection = new HubConnectionBuilder()
    .withUrl(`${server.origin}/hubs/chat`, {
      accessTokenFactory: typeof token === 'function' ? token : () => token,
      transport: HttpTransportType.WebSockets,
    })
    .configureLogging(LogLevel.None)
    .build();
  const events = new Map<string, unknown[]>();
  const waiters = new Set<{ event: string; match: (p: any) => boolean; resolve: (p: any) => void }>();
  const TRACKED = [
    'NewMessage',
    'MessageUpdated',
    'MessageDeleted',
    'NotificationCreated',
    'NotificationCountsUpdated',
    'TypingStarted',
    'ConversationMessageCreated',
    'ConversationMessageUpdated',
    'ConversationMessageDeleted',
    'ConversationUpdated',
    'PresenceChanged',
    'FriendPresenceChanged',
    'PresenceStateChanged',
    'FriendshipUpdated',
    'FriendshipRemoved',
    'ChannelLayoutChanged',
    'ServerMembersChanged',
    'ServerCreated',
    'ServerJoined',
    'ServerUpdated',
    'ConversationTypingStarted',
    'VoiceStateChanged',
    'ConversationVoiceStateChanged',
    'ConversationVoicePingReceived',
  ];
  for (const name of TRACKED) {
    connection.on(name, (payload: unknown) => {
      events.set(name, [...(events.get(name) ?? []), payload]);
      for (const waiter of [...waiters]) {
        if (waiter.event === name && waiter.match(payload)) {
          waiters.delete(waiter);
          waiter.resolve(payload);
        }
      }
    });
  }
  await connection.start();
  return {
    connection,
    events,
    next(event, match = () => true, timeoutMs = 3000) {
      const seen = (events.get(event) ?? []).find(match);
      if (seen !== undefined) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const waiter = {
          event,
          match,
          resolve: (p: any) => {
            clearTimeout(timer);
            resolve(p);
          },
        };
        const timer = setTimeout(() => {
          waiters.delete(waiter);
          reject(new Error(`no ${event} within ${timeoutMs} ms`));
        }, timeoutMs);
        waiters.add(waiter);
      });
    },
    stop: () => connection.stop(),
  };
}

/** Gives in-flight events a moment to arrive before asserting that something did not. */
export const settle = (ms = 150) => new Promise((resolve) => setTimeout(resolve, ms));
