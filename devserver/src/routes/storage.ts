import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { AlreadyUploaded, isObjectKey, PayloadTooLarge } from '../storage/uploadStorage.js';

const INLINE_TYPES = /^(image\/(?!svg)|audio\/|video\/)/i;

/** The pre-signed POST target and the file downloads; both live outside /api like an object store. */
export function registerStorageRoutes(app: FastifyInstance, ctx: AppContext): void {
  const error = (code: string, message: string) => ({ code, message });

  app.post<{ Params: { bucket: string } }>('/storage/:bucket', async (request, reply) => {
    if (request.params.bucket !== 'uploads' || !ctx.storage.available()) {
      return reply
        .status(404)
        .send(error('messages.attachment_storage_unavailable', 'The storage area does not exist.'));
    }
    if (!request.isMultipart())
      return reply.status(400).send(error('messages.attachment_upload_invalid', 'Send a multipart form.'));
    const fields: Record<string, string> = {};
    let outcome: { status: number; body?: object } | undefined;
    try {
      for await (const part of request.parts()) {
        if (part.type === 'field') {
          fields[part.fieldname] = String(part.value);
          continue;
        }
        if (outcome) {
          part.file.resume();
          continue;
        } // only one file per form; drain the rest
        const policy = part.fieldname === 'file' ? ctx.storage.verify(fields) : null;
        if (!policy) {
          part.file.resume();
          outcome = {
            status: 403,
            body: error('messages.attachment_upload_invalid', 'The upload policy is missing, used, expired or forged.'),
          };
          continue;
        }
        try {
          await ctx.storage.store(policy, part.file);
          outcome = part.file.truncated
            ? { status: 413, body: error('messages.attachment_upload_invalid', 'The file is larger than allowed.') }
            : { status: 204 };
        } catch (failure) {
          part.file.resume();
          if (failure instanceof AlreadyUploaded) {
            outcome = { status: 403, body: error('messages.attachment_upload_invalid', 'The upload policy was used.') };
          } else if (failure instanceof PayloadTooLarge) {
            outcome = {
              status: 413,
              body: error('messages.attachment_upload_invalid', 'The file is larger than allowed.'),
            };
          } else throw failure;
        }
      }
    } catch (failure) {
      // A disk failure is ours; anything else here is a form the parser could not read.
      if (typeof (failure as { syscall?: unknown }).syscall === 'string') throw failure;
      return reply.status(400).send(error('messages.attachment_upload_invalid', 'The form could not be read.'));
    }
    outcome ??= { status: 400, body: error('messages.attachment_upload_invalid', 'The form holds no file.') };
    return outcome.body ? reply.status(outcome.status).send(outcome.body) : reply.status(outcome.status).send();
  });

  app.get<{ Params: { '*': string } }>('/storage/files/*', async (request, reply) => {
    // The router has already decoded the path once; decoding again would misread a literal "%".
    const objectKey = request.params['*'];
    if (!isObjectKey(objectKey)) return reply.status(400).send(error('common.request_invalid', 'Not a file address.'));
    const upload = ctx.storage.find(objectKey);
    if (!upload) return reply.status(404).send(error('common.not_found', 'The file could not be found.'));
    const { stream, size } = ctx.storage.open(upload);
    const inline = INLINE_TYPES.test(upload.content_type);
    return (
      reply
        .header('Content-Type', upload.content_type)
        .header('Content-Length', size)
        .header('X-Content-Type-Options', 'nosniff')
        // A stored file is never a document of this origin: no scripts, even if a browser renders it.
        .header('Content-Security-Policy', "default-src 'none'; img-src 'self'; media-src 'self'; sandbox")
        .header(
          'Content-Disposition',
          `${inline ? 'inline' : 'attachment'}; filename*=UTF-8''${encodeURIComponent(upload.file_name)}`,
        )
        .header('Cache-Control', 'private, max-age=3600')
        .header('Cross-Origin-Resource-Policy', 'cross-origin')
        .send(stream)
    );
  });
}
