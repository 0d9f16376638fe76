import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { findInviteByCode } from '../domain/invites.js';
import {
  findServerByVanityCode,
  requirePermission,
  requireServerAccess,
  serverRecord,
  setServerImage,
  setVanityCode,
} from '../domain/servers.js';
import { badRequest, conflict } from '../http/errors.js';
import { asBody, optionalString } from '../http/validate.js';
import { serverGroup } from '../hub/groups.js';
import type { UploadPurpose } from '../storage/uploadStorage.js';

type ServerParams = { Params: { serverId: string } };

const VANITY_MIN = 3;
const VANITY_MAX = 32;
const VANITY_FORMAT = /^[a-z0-9_-]+$/;
/** Codes that would read as the platform's own pages or staff. */
const RESERVED_VANITY_CODES = new Set([
  'admin',
  'api',
  'discover',
  'download',
  'help',
  'invite',
  'korvath',
  'official',
  'settings',
  'staff',
  'support',
  'system',
]);
const SERVER_IMAGE_TYPES = new Set(['image/png', 'image/jpeg', 'image/webp', 'image/gif']);

const MEDIA: ReadonlyArray<{ kind: 'icon' | 'background'; purpose: UploadPurpose }> = [
  { kind: 'icon', purpose: 'server-icon' },
  { kind: 'background', purpose: 'server-background' },
];

const mediaInvalid = (message: string) => badRequest('moderation.server_media_invalid', message);

/** A server's look and address: its vanity invite code, avatar and banner. */
export function registerServerAppearanceRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;

  /** Every change answers the fresh record and tells the server's members. */
  const changed = (serverId: string, userId: string) => {
    ctx.hub.send([serverGroup(serverId)], 'ServerUpdated', { serverId });
    const fresh = requireServerAccess(db, serverId, userId);
    return serverRecord(db, fresh.server, fresh.permissions);
  };
  const manager = (serverId: string, userId: string) => {
    const a = requireServerAccess(db, serverId, userId);
    requirePermission(a, 'ManageServerSettings');
    return a;
  };

  app.put<ServerParams>('/servers/:serverId/vanity', async (request) => {
    const a = manager(request.params.serverId, request.auth.userId);
    const code = readVanityCode(asBody(request.body).code);
    if (code !== null) {
      const holder = findServerByVanityCode(db, code);
      if ((holder && holder.id !== a.server.id) || findInviteByCode(db, code))
        throw conflict('server.vanity_taken', 'This vanity code is already in use.');
    }
    setVanityCode(db, a.server.id, code);
    return changed(a.server.id, request.auth.userId);
  });

  for (const { kind, purpose } of MEDIA) {
    app.post<ServerParams>(`/servers/:serverId/${kind}/upload-session`, async (request) => {
      const a = manager(request.params.serverId, request.auth.userId);
      const body = asBody(request.body);
      const contentType = body.contentType;
      if (typeof contentType !== 'string' || !SERVER_IMAGE_TYPES.has(contentType.toLowerCase()))
        throw mediaInvalid('Server images must be PNG, JPEG, WebP or GIF.');
      return ctx.storage.createSession({
        ownerId: request.auth.userId,
        purpose,
        scopeId: a.server.id,
        fileName: body.fileName,
        contentType,
        size: body.size,
      });
    });

    app.post<ServerParams>(`/servers/:serverId/${kind}/complete`, async (request) => {
      const a = manager(request.params.serverId, request.auth.userId);
      const objectKey = optionalString(asBody(request.body), 'objectKey') ?? '';
      const upload = ctx.storage.find(objectKey);
      // Only the caller's own upload, made for this image of this server, can be used.
      if (
        !upload ||
        upload.owner_id !== request.auth.userId ||
        upload.purpose !== purpose ||
        upload.scope_id !== a.server.id
      )
        throw mediaInvalid('The upload could not be found.');
      setServerImage(db, a.server.id, kind, ctx.storage.publicUrl(objectKey));
      return changed(a.server.id, request.auth.userId);
    });

    app.delete<ServerParams>(`/servers/:serverId/${kind}`, async (request) => {
      const a = manager(request.params.serverId, request.auth.userId);
      setServerImage(db, a.server.id, kind, null);
      return changed(a.server.id, request.auth.userId);
    });
  }
}

/** The trimmed, lower-cased code; null (or blank) clears it. */
function readVanityCode(raw: unknown): string | null {
  if (raw === undefined || raw === null) return null;
  if (typeof raw !== 'string') throw badRequest('server.vanity_invalid_format', 'code must be a string or null.');
  const code = raw.trim().toLowerCase();
  if (!code) return null;
  if (code.length < VANITY_MIN || code.length > VANITY_MAX)
    throw badRequest('server.vanity_invalid_length', 'Vanity code must be 3-32 characters.');
  if (!VANITY_FORMAT.test(code))
    throw badRequest(
      'server.vanity_invalid_format',
      'Vanity code may use lowercase letters, numbers, dashes and underscores only.',
    );
  if (RESERVED_VANITY_CODES.has(code)) throw badRequest('server.vanity_reserved', 'This vanity code is reserved.');
  return code;
}
