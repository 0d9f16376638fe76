import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { expireCustomStatus, PRESENCE_PREFERENCES, presenceRecord } from '../domain/presence.js';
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
    db.prepare(`UPDATE users SET manual_status = ? WHERE id = ?`).run(value ?? null, request.auth.userId);
    broadcastPresence(ctx, request.auth.userId);
    return record(request.auth.userId);
  });

  app.put('/presence/me/custom-status', async (request) => {
    const body = asBody(request.body);
    const text = optionalString(body, 'text')?.trim() || null;
    const emoji = optionalString(body, 'emoji')?.trim() || null;
    const expiresAt = optionalString(body, 'expiresAt') ?? null;
    if (text && text.length > 128) throw badRequest('common.request_invalid', 'A custom status holds at most 128 characters.');
    if (emoji && emoji.length > 64) throw badRequest('common.request_invalid', 'The emoji is not valid.');
    if (expiresAt !== null && !Number.isFinite(Date.parse(expiresAt))) throw badRequest('common.request_invalid', 'expiresAt must be a timestamp.');
    const expiry = expiresAt && new Date(expiresAt).toISOString();
    db.prepare(`UPDATE users SET custom_status_text = ?, custom_status_emoji = ?, custom_status_expires_at = ? WHERE id = ?`)
      .run(text, emoji, text || emoji ? expiry : null, request.auth.userId);
    broadcastPresence(ctx, request.auth.userId, true);
    return record(request.auth.userId);
  });

  app.delete('/presence/me/custom-status', async (request) => {
    db.prepare(`UPDATE users SET custom_status_text = NULL, custom_status_emoji = NULL, custom_status_expires_at = NULL WHERE id = ?`)
      .run(request.auth.userId);
    broadcastPresence(ctx, request.auth.userId, true);
    return record(request.auth.userId);
  });

  app.put('/presence/me/auto-idle', async (request) => {
    const minutes = optionalInteger(asBody(request.body), 'autoIdleMinutes', 0, 1440);
    if (minutes === undefined || !AUTO_IDLE_CHOICES.has(minutes)) throw badRequest('common.request_invalid', 'autoIdleMinutes must be 0, 5, 10, 20, 30 or 60.');
    db.prepare(`UPDATE users SET auto_idle_minutes = ? WHERE id = ?`).run(minutes, request.auth.userId);
    return record(request.auth.userId);
  });

  app.post('/presence/idle', async (request, reply) => {
    const isIdle = optionalBoolean(asBody(request.body), 'isIdle');
    if (isIdle === undefined) throw badRequest('common.request_invalid', 'isIdle is required.');
    const changed = db.prepare(`UPDATE users SET is_idle = ? WHERE id = ? AND is_idle <> ?`)
      .run(isIdle ? 1 : 0, request.auth.userId, isIdle ? 1 : 0).changes;
    if (changed) broadcastPresence(ctx, request.auth.userId);
    return reply.status(204).send();
  });
}
