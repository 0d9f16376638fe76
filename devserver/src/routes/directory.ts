import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import {
  browseDirectory,
  DESCRIPTION_MAX,
  findListing,
  isDirectoryCategory,
  submitListing,
  TAG_MAX,
  TAGS_MAX,
  withdrawListing,
  type Application,
} from '../domain/directory.js';
import { requirePermission, requireServerAccess } from '../domain/servers.js';
import { badRequest, notFound } from '../http/errors.js';
import { asBody, hasControlCharacter, stringList, type Body } from '../http/validate.js';

type ServerParams = { Params: { serverId: string } };

const SEARCH_MAX = 100;
const noListing = () => notFound('directory.listing_not_found', 'The server has no directory listing.');

/** The public directory and a server's own application to it. */
export function registerDirectoryRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const manager = (serverId: string, userId: string) => {
    const a = requireServerAccess(db, serverId, userId);
    requirePermission(a, 'ManageServerSettings');
    return a;
  };

  app.get<ServerParams>('/servers/:serverId/directory', async (request) => {
    const a = manager(request.params.serverId, request.auth.userId);
    const listing = findListing(db, a.server.id);
    if (!listing) throw noListing();
    return listing;
  });

  app.post<ServerParams>('/servers/:serverId/directory', async (request) => {
    const a = manager(request.params.serverId, request.auth.userId);
    return submitListing(db, a.server.id, readApplication(asBody(request.body)));
  });

  app.delete<ServerParams>('/servers/:serverId/directory', async (request, reply) => {
    const a = manager(request.params.serverId, request.auth.userId);
    if (!withdrawListing(db, a.server.id)) throw noListing();
    return reply.status(204).send();
  });

  app.get('/directory', async (request) => {
    const query = request.query as Record<string, unknown>;
    const category = query.category === undefined || query.category === '' ? undefined : query.category;
    if (category !== undefined && !isDirectoryCategory(category))
      throw badRequest('common.request_invalid', 'Unknown directory category.');
    const q = typeof query.q === 'string' ? query.q.trim() : '';
    if (q.length > SEARCH_MAX)
      throw badRequest('common.request_invalid', `A search holds at most ${SEARCH_MAX} characters.`);
    return browseDirectory(db, request.auth.userId, { category, q: q || undefined });
  });
}

function readApplication(body: Body): Application {
  const category = body.category;
  if (!isDirectoryCategory(category)) throw badRequest('common.request_invalid', 'Unknown directory category.');
  const description = typeof body.description === 'string' ? body.description.trim() : '';
  if (!description) throw badRequest('common.request_invalid', 'A directory listing needs a description.');
  if (description.length > DESCRIPTION_MAX)
    throw badRequest('common.request_invalid', `A description holds at most ${DESCRIPTION_MAX} characters.`);
  const tags = [...new Set(stringList(body, 'tags', TAGS_MAX).map((tag) => tag.trim().toLowerCase()))].filter(Boolean);
  if (tags.some((tag) => tag.length > TAG_MAX || hasControlCharacter(tag)))
    throw badRequest('common.request_invalid', `A tag holds at most ${TAG_MAX} characters.`);
  return { category, description, tags };
}
