import type { FastifyInstance } from 'fastify';

/**
 * JSON bodies as the real service takes them: a request that says it carries JSON but sends no body
 * at all (a DELETE or an action POST from a client with a default JSON content type) has no body,
 * instead of being refused. Anything else goes through Fastify's own safe JSON parser.
 */
export function acceptEmptyJsonBodies(app: FastifyInstance): void {
  const parseJson = app.getDefaultJsonParser('error', 'error');
  app.addContentTypeParser('application/json', { parseAs: 'string' }, (request, body, done) => {
    if (body === '') {
      done(null, undefined);
      return;
    }
    parseJson(request, body.toString(), done);
  });
}
