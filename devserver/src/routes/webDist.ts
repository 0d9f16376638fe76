import fastifyStatic from '@fastify/static';
import type { FastifyInstance } from 'fastify';
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';

const INVITE_PAGE_LOCALES = new Set(['en', 'tr']);
const INVITE_CODE = /^[A-Za-z0-9_-]{1,64}$/;

/** Serves the built web client at "/" with a fallback to index.html for client-side routes. */
export async function registerWebDist(app: FastifyInstance, dir: string): Promise<void> {
  const root = resolve(dir);
  if (!existsSync(resolve(root, 'index.html'))) throw new Error(`--web-dist ${root} holds no index.html`);
  await app.register(fastifyStatic, { root, prefix: '/', wildcard: false, index: ['index.html'] });
  // The public invite page: shared links land on the client, which joins the invite.
  app.get<{ Params: { locale: string; code: string } }>('/:locale/invite/:code', (request, reply) => {
    const { locale, code } = request.params;
    if (!INVITE_PAGE_LOCALES.has(locale) || !INVITE_CODE.test(code))
      return reply.status(404).send({ code: 'invites.not_found', message: 'The invite could not be found.' });
    return reply.redirect(`/?invite=${encodeURIComponent(code)}`, 302);
  });
  app.setNotFoundHandler((request, reply) => {
    const path = request.url.split('?')[0] ?? '/';
    const isApi = /^\/(api|hubs|storage)(\/|$)/.test(path);
    // Only page navigations fall back; a missing asset stays a 404.
    if (request.method === 'GET' && !isApi && !/\.[a-z0-9]+$/i.test(path)) return reply.sendFile('index.html');
    return reply.status(404).send({ code: 'common.not_found', message: `No route for ${request.method} ${path}.` });
  });
}
