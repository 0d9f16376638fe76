import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import {
  clearCustomStatus,
  expireCustomStatus,
  PRESENCE_PREFERENCES,
  presenceRecord,
  setAutoIdleMinutes,
  setCustomStatus,
  setIdle,
  setManualStatus,
  type PresencePreference,
} from '../domain/presence.js';
import { broadcastPresence } from '../domain/presenceEvents.js';
import { requireUser } from '../domain/users.js';
import { badRequest } from '../http/errors.js';
import { asBody, optionalBoolean, optionalInteger, optionalString } from '../http/validate.js';

const AUTO_IDLE_CHOICES = new Set([0, 5, 10, 20, 30, 60]);

export function registerPresenceRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const record = (userId: string) => presenceRecord(expireCustomStatus(db, userId, requireUser(db, userId)));

  app.get('/presence/me', async (request) => record(request.auth.userId));

  app.put('/presence/me/status', async (request) => {
    const value = asBody(request.body).manualStatus;
    if (value !== null && value !== undefined && !(PRESENCE_PREFERENCES as readonly unknown[]).includes(value)) {
      throw badRequest('common.request_invalid', 'Unknown status.');
    }
    setManualStatus(db, request.auth.userId, (value as PresencePreference | undefined) ?? null);
    broadcastPresence(ctx, request.auth.userId);
    return record(request.auth.userId);
  });

  app.put('/presence/me/custom-status', async (request) => {
    const body = asBody(request.body);
    const text = optionalString(body, 'text')?.trim() || null;
    const emoji = optionalString(body, 'emoji')?.trim() || null;
    const expiresAt = optionalString(body, 'expiresAt') ?? null;
    if (text && text.length > 128)
      throw badRequest('common.request_invalid', 'A custom status holds at most 128 characters.');
    if (emoji && emoji.length > 64) throw badRequest('common.request_invalid', 'The emoji is not valid.');
    if (expiresAt !== null && !Number.isFinite(Date.parse(expiresAt)))
      throw badRequest('common.request_invalid', 'expiresAt must be a timestamp.');
    const expiry = expiresAt && new Date(expiresAt).toISOString();
    setCustomStatus(db, request.auth.userId, text, emoji, text || emoji ? expiry : null);
    broadcastPresence(ctx, request.auth.userId, true);
    return record(request.auth.userId);
  });

  app.delete('/presence/me/custom-status', async (request) => {
    clearCustomStatus(db, request.auth.userId);
    broadcastPresence(ctx, request.auth.userId, true);
    return record(request.auth.userId);
  });

  app.put('/presence/me/auto-idle', async (request) => {
    const minutes = optionalInteger(asBody(request.body), 'autoIdleMinutes', 0, 1440);
    if (minutes === undefined || !AUTO_IDLE_CHOICES.has(minutes))
      throw badRequest('common.request_invalid', 'autoIdleMinutes must be 0, 5, 10, 20, 30 or 60.');
    setAutoIdleMinutes(db, request.auth.userId, minutes);
    return record(request.auth.userId);
  });

  app.post('/presence/idle', async (request, reply) => {
    const isIdle = optionalBoolean(asBody(request.body), 'isIdle');
    if (isIdle === undefined) throw badRequest('common.request_invalid', 'isIdle is required.');
    if (setIdle(db, request.auth.userId, isIdle)) broadcastPresence(ctx, request.auth.userId);
    return reply.status(204).send();
  });
}
