import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { sessionIsLive } from '../domain/sessions.js';
import { unauthorized } from './errors.js';

declare module 'fastify' {
  interface FastifyRequest {
    /** The caller of an authenticated route. */
    auth: { userId: string; sessionId: string };
  }
  interface FastifyContextConfig {
    /** Reachable without a bearer token. */
    public?: boolean;
  }
}

const PROTECTED_PREFIXES = ['/api/', '/hubs/'];

/** Every /api and /hubs route needs a live bearer token unless it is marked public. */
export function installAuth(app: FastifyInstance, ctx: AppContext): void {
  app.decorateRequest('auth', undefined as unknown as FastifyRequest['auth']);
  app.addHook('onRequest', async (request) => {
    const route = request.routeOptions.url;
    if (!route || !PROTECTED_PREFIXES.some((p) => route.startsWith(p))) return;
    if (request.routeOptions.config.public) return;
    const token = bearerToken(request);
    const claims = token ? await ctx.tokens.verify(token) : null;
    if (!claims || !sessionIsLive(ctx, claims.sessionId, claims.userId)) throw unauthorized();
    request.auth = claims;
  });
}

function bearerToken(request: FastifyRequest): string | null {
  const header = request.headers.authorization;
  if (header?.startsWith('Bearer ')) return header.slice('Bearer '.length).trim() || null;
  // The SignalR client may put the token in the query when headers are unavailable.
  if (request.routeOptions.url?.startsWith('/hubs/')) {
    const query = request.query as Record<string, unknown>;
    if (typeof query.access_token === 'string') return query.access_token;
  }
  return null;
}
