import { randomBytes } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { DEMO_GIFS, demoMedia } from '../media/demoMedia.js';

// A loopback stand-in for the GIF provider's trending and search endpoints, answering in the
// provider's shape from a few generated GIFs. The search text "429" answers as a rate limit so
// that state can be tried by hand and in tests.

export const STAND_IN_PREFIX = '/klipy/api/v1';

export interface GifStandIn {
  baseUrl: string;
  apiKey: string;
}

export function createGifStandIn(origin: string): GifStandIn {
  return { baseUrl: `${origin}${STAND_IN_PREFIX}`, apiKey: randomBytes(12).toString('hex') };
}

function item(origin: string, gif: (typeof DEMO_GIFS)[number]) {
  const url = (size: string) => `${origin}/klipy/media/gif-${gif.id}-${size}.gif`;
  return {
    id: gif.id,
    title: gif.title,
    type: 'gif',
    file: {
      md: { gif: { url: url('md'), width: 160, height: 120 } },
      sm: { gif: { url: url('sm'), width: 80, height: 60 } },
    },
  };
}

const positiveInt = (value: unknown, fallback: number, max: number) => {
  const n = Number(value);
  return Number.isInteger(n) && n >= 1 ? Math.min(n, max) : fallback;
};

export function registerGifStandIn(app: FastifyInstance, ctx: AppContext): void {
  app.get<{ Params: { key: string; kind: string } }>(`${STAND_IN_PREFIX}/:key/gifs/:kind`, async (request, reply) => {
    const standIn = ctx.gifStandIn;
    if (!standIn) return reply.status(404).send({ result: false });
    if (request.params.key !== standIn.apiKey)
      return reply.status(401).send({ result: false, message: 'Invalid key.' });
    const kind = request.params.kind;
    if (kind !== 'trending' && kind !== 'search') return reply.status(404).send({ result: false });
    const query = request.query as Record<string, unknown>;
    const q = typeof query.q === 'string' ? query.q.trim().toLowerCase() : '';
    if (kind === 'search' && q === '429')
      return reply.status(429).send({ result: false, message: 'Too many requests.' });
    const matches =
      kind === 'search'
        ? DEMO_GIFS.filter((g) => g.title.toLowerCase().includes(q) || g.tags.some((tag) => tag.includes(q)))
        : DEMO_GIFS;
    const page = positiveInt(query.page, 1, 1000);
    const perPage = positiveInt(query.per_page, 24, 50);
    const slice = matches.slice((page - 1) * perPage, page * perPage);
    return {
      result: true,
      data: {
        data: slice.map((gif) => item(ctx.origin, gif)),
        current_page: page,
        per_page: perPage,
        has_next: page * perPage < matches.length,
      },
    };
  });

  app.get<{ Params: { name: string } }>('/klipy/media/:name', async (request, reply) => {
    const image = ctx.gifStandIn ? demoMedia().get(request.params.name) : undefined;
    if (!image || !request.params.name.startsWith('gif-')) return reply.status(404).send();
    return reply
      .header('Content-Type', image.contentType)
      .header('Cache-Control', 'public, max-age=86400')
      .header('Cross-Origin-Resource-Policy', 'cross-origin')
      .send(image.bytes);
  });
}
