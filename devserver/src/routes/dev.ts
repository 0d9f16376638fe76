import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { LISTING_STATUSES, reviewListing, type Review } from '../domain/directory.js';
import { mintHandoffCode } from '../domain/handoffCodes.js';
import { findServer } from '../domain/servers.js';
import { findUserIdByNameOrId } from '../domain/users.js';
import { badRequest, notFound } from '../http/errors.js';
import { asBody, optionalInteger, optionalString } from '../http/validate.js';

/**
 * Development-only helpers, registered only when the service runs with --dev. They skip
 * sign-in on purpose, so the service must never be started that way outside a test machine.
 */
export function registerDevRoutes(app: FastifyInstance, ctx: AppContext): void {
  app.post('/dev/handoff-codes', { config: { public: true } }, async (request) => {
    const body = asBody(request.body);
    const username = optionalString(body, 'username')?.trim().toLowerCase();
    const userId = optionalString(body, 'userId');
    const id = findUserIdByNameOrId(ctx.db, username ?? null, userId ?? null);
    if (!id) throw notFound('users.not_found', 'The user could not be found.');
    return mintHandoffCode(ctx.db, id);
  });

  // Cuts a user's hub connections like a network loss, refusing reconnects for a while, so tests can
  // watch a client reconnect and catch up.
  app.post('/dev/hub/cut', { config: { public: true } }, async (request) => {
    const body = asBody(request.body);
    const userId = optionalString(body, 'userId');
    const refuseMs = body.refuseReconnectMs ?? 0;
    if (!userId) throw badRequest('common.request_invalid', 'userId is required.');
    if (typeof refuseMs !== 'number' || !Number.isInteger(refuseMs) || refuseMs < 0 || refuseMs > 60_000) {
      throw badRequest(
        'common.request_invalid',
        'refuseReconnectMs must be a whole number of milliseconds up to 60000.',
      );
    }
    return { cut: ctx.hub.cutUser(userId, refuseMs) };
  });

  // Stands in for the platform team reviewing a directory application.
  app.post('/dev/directory/review', { config: { public: true } }, async (request) => {
    const body = asBody(request.body);
    const serverId = optionalString(body, 'serverId');
    const status = body.status;
    if (status === 'Pending' || !LISTING_STATUSES.includes(status as Review['status']))
      throw badRequest('common.request_invalid', 'status must be Approved, Rejected or Delisted.');
    const reviewNote = optionalString(body, 'reviewNote')?.trim() || null;
    const lockMinutes = optionalInteger(body, 'resubmitAfterMinutes', 0, 60 * 24 * 30);
    const server = serverId ? findServer(ctx.db, serverId) : undefined;
    const listing =
      server &&
      reviewListing(ctx.db, server.id, server.owner_id, {
        status: status as Review['status'],
        reviewNote,
        canResubmitAt: lockMinutes ? new Date(Date.now() + lockMinutes * 60_000).toISOString() : null,
      });
    if (!listing) throw notFound('directory.listing_not_found', 'The server has no directory listing.');
    return listing;
  });
}
