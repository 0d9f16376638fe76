import type { FastifyInstance, FastifyRequest } from 'fastify';
import { burnPasswordCheck, hashPassword, verifyPassword } from '../auth/passwords.js';
import type { AppContext } from '../domain/context.js';
import { claimHandoffCode, HANDOFF_CODE_PATTERN, mintHandoffCode } from '../domain/handoffCodes.js';
import { LEGAL_DOCUMENTS } from '../domain/legal.js';
import {
  endSessionOfRefreshToken,
  liveSessions,
  openSession,
  revokeOtherSessions,
  revokeSession,
  rotateRefreshToken,
  sessionOfRefreshToken,
  type ClientInfo,
} from '../domain/sessions.js';
import { createAccount, findUser, findUserByLogin, requireFreeAccountNames } from '../domain/users.js';
import { badRequest, notFound, unauthorized } from '../http/errors.js';
import { asBody, optionalString, requireSafeName } from '../http/validate.js';

export const USERNAME_PATTERN = /^[a-z0-9]+([._-]?[a-z0-9]+)*$/;
const EMAIL_PATTERN = /^[^\s@]{1,64}@[^\s@]{1,255}\.[^\s@]{2,}$/;

export const clientInfo = (request: FastifyRequest): ClientInfo => ({
  userAgent: String(request.headers['user-agent'] ?? ''),
  ipAddress: request.ip,
});

export function registerAuthRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const open = { config: { public: true } };

  app.get('/legal/catalog', open, async () => ({ documents: LEGAL_DOCUMENTS }));

  app.post('/auth/register', open, async (request) => {
    const body = asBody(request.body);
    const username = (optionalString(body, 'username', 'auth.username_invalid') ?? '').trim().toLowerCase();
    const email = (optionalString(body, 'email', 'auth.email_invalid') ?? '').trim();
    const password = optionalString(body, 'password', 'auth.credential_required') ?? '';
    const displayName = (optionalString(body, 'displayName') ?? '').trim();
    if (username.length < 3 || username.length > 32 || !USERNAME_PATTERN.test(username)) {
      throw badRequest('auth.username_invalid', 'Use lowercase English letters, numbers, and .-_ only.');
    }
    if (!EMAIL_PATTERN.test(email) || email.length > 254)
      throw badRequest('auth.email_invalid', 'The email address is not valid.');
    if (password.length < 8 || password.length > 256)
      throw badRequest('auth.credential_required', 'The password needs at least 8 characters.');
    if (displayName.length > 64)
      throw badRequest('common.request_invalid', 'The display name holds at most 64 characters.');
    requireSafeName(displayName);
    const accepted = Array.isArray(body.acceptedLegalDocuments) ? body.acceptedLegalDocuments : [];
    const acceptedKeys = new Set(
      accepted
        .filter(
          (d): d is { slug: string; version: string } =>
            !!d && typeof d.slug === 'string' && typeof d.version === 'string',
        )
        .map((d) => `${d.slug}@${d.version}`),
    );
    const required = LEGAL_DOCUMENTS.filter((d) => d.requiredForRegistration);
    if (required.some((d) => !acceptedKeys.has(`${d.slug}@${d.version}`))) {
      throw badRequest('auth.legal_documents_required', 'Every current agreement must be accepted.');
    }
    requireFreeAccountNames(db, username, email);
    const passwordHash = await hashPassword(password);
    const user = createAccount(db, { username, email, displayName: displayName || username, passwordHash }, required);
    return openSession(ctx, user, clientInfo(request));
  });

  app.post('/auth/login', open, async (request) => {
    const body = asBody(request.body);
    const identifier = (optionalString(body, 'identifier', 'auth.credential_required') ?? '').trim();
    const password = optionalString(body, 'password', 'auth.credential_required') ?? '';
    if (!identifier || !password)
      throw badRequest('auth.credential_required', 'Enter your username or email and password.');
    const user = findUserByLogin(db, identifier);
    if (!user) {
      await burnPasswordCheck(password);
      throw unauthorized('auth.invalid_credentials', 'The username or password is incorrect.');
    }
    if (!(await verifyPassword(password, user.password_hash))) {
      throw unauthorized('auth.invalid_credentials', 'The username or password is incorrect.');
    }
    return openSession(ctx, user, clientInfo(request));
  });

  app.post('/auth/refresh', open, async (request) => {
    const token = optionalString(asBody(request.body), 'token', 'auth.refresh_token_invalid')?.trim();
    if (!token) throw unauthorized('auth.refresh_token_invalid', 'The refresh token is not valid.');
    return rotateRefreshToken(ctx, token, clientInfo(request));
  });

  // Sign-out: ends the device session of the refresh token. Public, so that it works with an expired
  // access token; the answer is the same whether the token was known or not.
  app.post('/auth/logout', open, async (request, reply) => {
    const token = optionalString(asBody(request.body), 'token', 'auth.refresh_token_invalid')?.trim();
    if (token) endSessionOfRefreshToken(ctx, token);
    return reply.status(204).send();
  });

  app.post('/auth/handoff/exchange', open, async (request) => {
    const code = optionalString(asBody(request.body), 'code', 'auth.handoff_code_invalid')?.trim();
    if (!code) throw badRequest('auth.handoff_code_required', 'A sign-in code is required.');
    if (!HANDOFF_CODE_PATTERN.test(code))
      throw badRequest('auth.handoff_code_invalid', 'The sign-in code is not valid.');
    const userId = claimHandoffCode(db, code);
    const user = userId && findUser(db, userId);
    if (!user) throw badRequest('auth.handoff_code_invalid', 'The sign-in code is not valid or has expired.');
    return openSession(ctx, user, clientInfo(request));
  });

  // A signed-in browser passes its sign-in to the desktop app with a one-time code.
  app.post('/auth/handoff/codes', async (request) => mintHandoffCode(db, request.auth.userId));

  app.get('/auth/sessions', async (request) => {
    const current = sessionOfRefreshToken(db, headerText(request, 'x-refresh-token')) ?? request.auth.sessionId;
    return liveSessions(ctx, request.auth.userId).map((s) => ({
      id: s.id,
      deviceLabel: s.device_label,
      userAgent: s.user_agent,
      ipAddress: s.ip_address,
      lastSeenAt: s.last_seen_at,
      isCurrent: s.id === current,
    }));
  });

  app.delete<{ Params: { sessionId: string } }>('/auth/sessions/:sessionId', async (request, reply) => {
    if (!revokeSession(ctx, request.params.sessionId, request.auth.userId))
      throw notFound('auth.session_not_found', 'The session could not be found.');
    return reply.status(204).send();
  });

  app.post('/auth/sessions/revoke-others', async (request, reply) => {
    const keep = sessionOfRefreshToken(db, headerText(request, 'x-refresh-token')) ?? request.auth.sessionId;
    revokeOtherSessions(ctx, request.auth.userId, keep);
    return reply.status(204).send();
  });
}

function headerText(request: FastifyRequest, name: string): string | undefined {
  const value = request.headers[name];
  return typeof value === 'string' ? value : undefined;
}
