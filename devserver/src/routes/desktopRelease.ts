import type { FastifyInstance } from 'fastify';
import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';

// Plain file names only: the release directory is the whole of what may be served.
const RELEASE_FILE = /^[A-Za-z0-9][A-Za-z0-9._-]*$/;

/**
 * The desktop updater's release manifest. Without a configured release directory the answer is
 * 204 (no release), so a desktop client started against this service opens at once. With one,
 * its `latest.json` is the manifest and its other files (archives) are served beside it.
 */
export function registerDesktopReleaseRoutes(app: FastifyInstance, releaseDir: string | undefined): void {
  const root = releaseDir ? resolve(releaseDir) : undefined;
  app.get('/downloads/desktop/latest.json', async (_request, reply) => {
    const manifest = root ? resolve(root, 'latest.json') : undefined;
    if (!manifest || !existsSync(manifest)) return reply.status(204).send();
    return reply.type('application/json').send(readFileSync(manifest));
  });
  app.get<{ Params: { file: string } }>('/downloads/desktop/:file', async (request, reply) => {
    const { file } = request.params;
    const path = root && RELEASE_FILE.test(file) ? resolve(root, file) : undefined;
    if (!path || !existsSync(path)) {
      return reply.status(404).send({ code: 'common.not_found', message: 'No such release file.' });
    }
    return reply.type('application/octet-stream').send(readFileSync(path));
  });
}
