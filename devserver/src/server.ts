import cors from '@fastify/cors';
import multipart from '@fastify/multipart';
import Fastify, { type FastifyInstance, type FastifyReply } from 'fastify';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { AccessTokens } from './auth/accessTokens.js';
import { loadOrCreateKey } from './auth/secrets.js';
import { DEFAULT_SESSION_POLICY, ensureSessionTables, sessionIsLive, type SessionPolicy } from './domain/sessions.js';
import { openDatabase } from './db/database.js';
import { ActionLimits } from './domain/actionLimits.js';
import type { AppContext } from './domain/context.js';
import { MessageRecords } from './domain/messages.js';
import { Notifications } from './domain/notifications.js';
import { ensureComposerTables } from './domain/demoContent.js';
import { ensureReactionTable } from './domain/reactions.js';
import { createGifStandIn, registerGifStandIn } from './gifs/klipyStandIn.js';
import { ensureMessageExtraTables } from './domain/messageExtras.js';
import { connectionPresenceChanged, startCustomStatusExpiry } from './domain/presenceEvents.js';
import { installAuth } from './http/auth.js';
import { ApiError, badRequest } from './http/errors.js';
import { ID_PATTERN } from './http/validate.js';
import { acceptEmptyJsonBodies } from './http/jsonBody.js';
import { ChatHub } from './hub/chatHub.js';
import { hubMethods } from './hub/methods.js';
import { registerDesktopReleaseRoutes } from './routes/desktopRelease.js';
import { registerApiRoutes } from './routes/index.js';
import { registerTestPageRoutes } from './routes/messageExtras.js';
import { registerStorageRoutes } from './routes/storage.js';
import { registerWebDist } from './routes/webDist.js';
import { MAX_UPLOAD_BYTES, UploadStorage } from './storage/uploadStorage.js';
import type { MediaServerLink } from './voice/mediaGrant.js';
import { VoiceRooms } from './voice/voiceRooms.js';

export const DEFAULT_MEDIA_URL = 'ws://127.0.0.1:7880';

export const DEFAULT_CORS_ORIGINS = ['korvath-app://app', 'http://127.0.0.1:5173', 'http://localhost:5173'];

export interface ServerOptions {
  port: number;
  dataDir: string;
  /** Serve the built web client at "/" from this directory. */
  webDist?: string;
  /** A desktop release to offer (its latest.json and archives); without it the manifest answers 204. */
  desktopRelease?: string;
  accessTokenTtlSeconds: number;
  /** Refresh grace window and session lifetimes (defaults: 30 s, 30 days, 14 days). */
  sessionPolicy?: Partial<SessionPolicy>;
  corsOrigins: string[];
  /** Enables the development-only endpoints under /api/dev. */
  dev: boolean;
  logRequests: boolean;
  /** Serve the loopback GIF provider stand-in and hand out its configuration (default on). */
  gifStandIn?: boolean;
  keepAliveMs?: number;
  /** The media server voice joins point to; without a key file voice joins answer 503. */
  media?: MediaServerLink;
  log(line: string): void;
}

export interface RunningServer {
  app: FastifyInstance;
  ctx: AppContext;
  /** Every registered route (method and URL pattern), for checks that go over all of them. */
  routes: { method: string; url: string }[];
  port: number;
  origin: string;
  close(): Promise<void>;
}

const BODY_LIMIT = 1024 * 1024;

export async function startServer(options: ServerOptions): Promise<RunningServer> {
  mkdirSync(options.dataDir, { recursive: true, mode: 0o700 });
  const db = openDatabase(join(options.dataDir, 'korvath.sqlite'));
  ensureReactionTable(db);
  ensureComposerTables(db);
  ensureMessageExtraTables(db);
  ensureSessionTables(db);
  const app = Fastify({
    logger: false,
    bodyLimit: BODY_LIMIT,
    forceCloseConnections: true,
    // A path the router cannot decode gets the service's own error body.
    frameworkErrors: (_error, _request, reply: FastifyReply) =>
      reply.status(400).send({ code: 'common.request_invalid', message: 'The address is malformed.' }),
  });
  acceptEmptyJsonBodies(app);
  const routes: RunningServer['routes'] = [];
  app.addHook('onRoute', (route) => {
    for (const method of [route.method].flat()) if (method !== 'HEAD') routes.push({ method, url: route.url });
  });

  // The origin is known only after listening when port 0 asked for a free one, so the
  // context is completed in two steps; nothing reads it before the server listens.
  const ctx = { db, dev: options.dev, log: options.log } as AppContext;
  ctx.voice = new VoiceRooms();
  ctx.limits = new ActionLimits();
  ctx.media = options.media ?? { url: DEFAULT_MEDIA_URL };
  ctx.tokens = new AccessTokens(loadOrCreateKey(options.dataDir, 'jwt-signing.key'), options.accessTokenTtlSeconds);
  ctx.sessionPolicy = { ...DEFAULT_SESSION_POLICY, ...options.sessionPolicy };
  ctx.hub = new ChatHub({
    authenticate: async (token) => {
      const claims = await ctx.tokens.verify(token);
      return claims && sessionIsLive(ctx, claims.sessionId, claims.userId) ? claims : null;
    },
    sessionIsLive: (sessionId, userId) => sessionIsLive(ctx, sessionId, userId),
    methods: hubMethods(ctx),
    onPresence: (userId, connected) => connectionPresenceChanged(ctx, userId, connected),
    keepAliveMs: options.keepAliveMs,
    log: options.log,
  });
  ctx.notifications = new Notifications(db, ctx.hub);

  await app.register(cors, {
    origin: (origin, callback) => callback(null, !origin ? false : options.corsOrigins.includes(origin)),
    methods: ['GET', 'HEAD', 'POST', 'PUT', 'PATCH', 'DELETE'],
    // The SignalR client negotiates with credentials included; only the listed origins get this.
    credentials: true,
    allowedHeaders: ['Authorization', 'Content-Type', 'X-Refresh-Token', 'X-Requested-With', 'X-SignalR-User-Agent'],
    maxAge: 600,
  });
  await app.register(multipart, {
    limits: { fileSize: MAX_UPLOAD_BYTES + 1, files: 1, fields: 10, fieldSize: 8 * 1024, parts: 12 },
    throwFileSizeLimit: false,
  });

  app.setErrorHandler((error: Error, request, reply) => {
    if (error instanceof ApiError) return reply.status(error.status).send(error.toBody());
    const status = (error as { statusCode?: number }).statusCode;
    if (status === 413)
      return reply.status(413).send({ code: 'common.payload_too_large', message: 'The request body is too large.' });
    if (status && status >= 400 && status < 500) {
      return reply.status(status).send({ code: 'common.request_invalid', message: error.message });
    }
    options.log(`[http] ${request.method} ${request.routeOptions.url ?? '?'} failed: ${error.stack ?? error.message}`);
    return reply.status(500).send({ code: 'common.internal_error', message: 'An unexpected error occurred.' });
  });

  if (options.logRequests) {
    // The route pattern is logged, never the URL: queries and ids may carry tokens or codes.
    app.addHook('onResponse', async (request, reply) => {
      options.log(
        `[http] ${request.method} ${request.routeOptions.url ?? '(unmatched)'} ${reply.statusCode} ${Math.round(reply.elapsedTime)}ms`,
      );
    });
  }

  // Ids in paths are checked once here, so no query ever sees one that cannot exist.
  app.addHook('preValidation', async (request) => {
    for (const [name, value] of Object.entries((request.params ?? {}) as Record<string, string>)) {
      if (name.endsWith('Id') && !ID_PATTERN.test(value))
        throw badRequest('common.request_invalid', `${name} is not a valid id.`);
    }
  });
  installAuth(app, ctx);
  await app.register(async (api) => registerApiRoutes(api, ctx), { prefix: '/api' });
  registerStorageRoutes(app, ctx);
  registerDesktopReleaseRoutes(app, options.desktopRelease);
  registerGifStandIn(app, ctx);
  registerTestPageRoutes(app);
  app.post('/hubs/chat/negotiate', async (request) => ctx.hub.negotiate(request.auth.userId));
  if (options.webDist) await registerWebDist(app, options.webDist);
  else {
    app.setNotFoundHandler((request, reply) =>
      reply
        .status(404)
        .send({ code: 'common.not_found', message: `No route for ${request.method} ${request.url.split('?')[0]}.` }),
    );
  }

  app.server.on('upgrade', (request, socket, head) => {
    const path = (request.url ?? '').split('?')[0];
    if (path === '/hubs/chat') void ctx.hub.handleUpgrade(request, socket, head).catch(() => socket.destroy());
    else socket.destroy();
  });

  await app.listen({ host: '127.0.0.1', port: options.port });
  const address = app.server.address();
  const port = typeof address === 'object' && address ? address.port : options.port;
  ctx.origin = `http://127.0.0.1:${port}`;
  ctx.storage = new UploadStorage(
    db,
    options.dataDir,
    loadOrCreateKey(options.dataDir, 'upload-signing.key'),
    ctx.origin,
  );
  ctx.records = new MessageRecords(
    db,
    (key) => ctx.storage.publicUrl(key),
    (name) => ctx.demoMediaUrl(name),
  );
  ctx.demoMediaUrl = (name) => `${ctx.origin}/api/media/demo/${encodeURIComponent(name)}`;
  if (options.gifStandIn !== false) ctx.gifStandIn = createGifStandIn(ctx.origin);
  const stopCustomStatusExpiry = startCustomStatusExpiry(ctx);

  return {
    app,
    ctx,
    routes,
    port,
    origin: ctx.origin,
    async close() {
      stopCustomStatusExpiry();
      ctx.hub.closeAll();
      await app.close();
      db.close();
    },
  };
}
