import type { FastifyInstance } from 'fastify';
import { badRequest } from './errors.js';

const strictUtf8 = new TextDecoder('utf-8', { fatal: true });

/**
 * JSON bodies as the real service takes them: a request that says it carries JSON but sends no body
 * at all (a DELETE or an action POST from a client with a default JSON content type) has no body,
 * instead of being refused. Bytes that are not UTF-8 are refused rather than silently replaced.
 * Anything else goes through Fastify's own safe JSON parser.
 */
export function acceptEmptyJsonBodies(app: FastifyInstance): void {
  const parseJson = app.getDefaultJsonParser('error', 'error');
  app.addContentTypeParser('application/json', { parseAs: 'buffer' }, (request, body, done) => {
    if (body.length === 0) {
      done(null, undefined);
      return;
    }
    let text: string;
    try {
      text = strictUtf8.decode(body as Buffer);
    } catch {
      done(badRequest('common.request_invalid', 'The body is not valid UTF-8.'), undefined);
      return;
    }
    parseJson(request, text, done);
  });
}
