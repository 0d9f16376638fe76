// The local chat service in this process (from its build), wired to a media server, and the
// few REST calls the voice tests make as its users.
import { createServer } from 'node:net';
import { join } from 'node:path';
import { KEYS_FILE } from '../../src/keys.js';
import type { TestMediaServer } from './mediaServer.js';

export interface ChatService {
  api: string;
  close(): Promise<void>;
}

/** Starts the chat service; `port` is the one the media server's webhook address names, if any. */
export async function startChatService(media: TestMediaServer, port = 0): Promise<ChatService> {
  const modulePath = '../../../devserver/dist/testing/startTestServer.js';
  let module: { startTestServer(options: object): Promise<ChatService> };
  try {
    module = await import(modulePath);
  } catch {
    throw new Error('the chat service is not built; run `npm run build` in devserver/ (or `make build`) first');
  }
  return module.startTestServer({ port, media: { url: media.url, keysFile: join(media.dataDir, KEYS_FILE) } });
}

export async function call(service: ChatService, method: string, path: string, token?: string, body?: unknown) {
  const response = await fetch(`${service.api}${path}`, {
    method,
    headers: {
      ...(body !== undefined ? { 'Content-Type': 'application/json' } : {}),
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: body !== undefined ? JSON.stringify(body) : undefined,
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
  return text ? JSON.parse(text) : undefined;
}

export interface User {
  id: string;
  token: string;
}

export async function registerUser(service: ChatService, name: string): Promise<User> {
  const catalog = await call(service, 'GET', '/legal/catalog');
  const acceptedLegalDocuments = catalog.documents
    .filter((d: { requiredForRegistration: boolean }) => d.requiredForRegistration)
    .map((d: { slug: string; version: string }) => ({ slug: d.slug, version: d.version }));
  const result = await call(service, 'POST', '/auth/register', undefined, {
    username: name,
    email: `${name}@example.test`,
    password: `pw-${name}-secret`,
    displayName: name,
    acceptedLegalDocuments,
  });
  return { id: result.user.id, token: result.accessToken };
}

/** A server owned by `owner` with `member` in it; returns its voice channel. */
export async function sharedVoiceChannel(service: ChatService, owner: User, member: User) {
  const server = await call(service, 'POST', '/servers', owner.token, { name: 'Voice test' });
  const invite = await call(service, 'POST', `/servers/${server.id}/invites`, owner.token, {});
  await call(service, 'POST', `/invites/${invite.code}/join`, member.token);
  const channels = await call(service, 'GET', `/servers/${server.id}/channels`, owner.token);
  return {
    serverId: server.id as string,
    channelId: channels.find((c: { type: string }) => c.type === 'voice').id as string,
  };
}

/** A port that was free on 127.0.0.1 a moment ago: the chat service's, chosen before the media server starts. */
export function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address() as { port: number };
      server.close(() => resolve(port));
    });
  });
}

/** The chat service's address for the media server's participant events. */
export const webhookUrl = (port: number) => `http://127.0.0.1:${port}/api/media/webhook`;
