import { parseArgs } from 'node:util';
import { resolve } from 'node:path';
import { DEFAULT_SESSION_POLICY } from './domain/sessions.js';
import { DEFAULT_CORS_ORIGINS, DEFAULT_MEDIA_URL, type ServerOptions } from './server.js';

export const DEFAULT_PORT = 5280;

export interface CliOptions extends Omit<ServerOptions, 'log'> {
  /** Start over: drop the database and fill it with fresh demo data. */
  reseed: boolean;
  /** Never seed, even when the database is new. */
  noSeed: boolean;
}

export const USAGE = `Usage: node dist/main.js [options]
  --port <n>               port on 127.0.0.1 (env KORVATH_DEVSERVER_PORT, default ${DEFAULT_PORT})
  --data <dir>             data directory (env KORVATH_DEVSERVER_DATA, default devserver/.data)
  --seed                   reset the database to fresh demo data
  --no-seed                start with an empty database when it is new
  --web-dist <dir>         also serve the built web client at /
  --desktop-release <dir>  offer the desktop release in <dir> (latest.json and its archives; default: none, 204)
  --access-token-ttl <s>   access-token lifetime in seconds (default 900)
  --refresh-grace <s>      seconds a replaced refresh token still answers with its successor (default 30, 0 = none)
  --session-lifetime <s>   seconds a device session lasts from its sign-in (default 2592000, 30 days)
  --session-idle <s>       seconds a device session lasts without a refresh (default 1209600, 14 days)
  --cors-origin <origin>   allow one more browser origin (repeatable)
  --dev                    enable the development-only endpoints under /api/dev (env KORVATH_DEVSERVER_DEV=1)
  --log-requests           log each request's method, route pattern and status
  --no-gifs                answer GIF configuration as not configured (default: a loopback GIF stand-in)
  --media-url <url>        media server address handed to voice joins (env KORVATH_MEDIA_URL, default ${DEFAULT_MEDIA_URL})
  --media-keys <file>      the media server's media-keys.json (env KORVATH_MEDIA_KEYS, default mediaserver/.data/media-keys.json)
  --help                   show this text`;

export function readCliOptions(
  argv: string[],
  env: NodeJS.ProcessEnv,
  defaultDataDir: string,
  defaultMediaKeys?: string,
): CliOptions | 'help' {
  const { values } = parseArgs({
    args: argv,
    options: {
      port: { type: 'string' },
      data: { type: 'string' },
      seed: { type: 'boolean', default: false },
      'no-seed': { type: 'boolean', default: false },
      'web-dist': { type: 'string' },
      'desktop-release': { type: 'string' },
      'access-token-ttl': { type: 'string' },
      'refresh-grace': { type: 'string' },
      'session-lifetime': { type: 'string' },
      'session-idle': { type: 'string' },
      'cors-origin': { type: 'string', multiple: true, default: [] },
      dev: { type: 'boolean', default: false },
      'log-requests': { type: 'boolean', default: false },
      'no-gifs': { type: 'boolean', default: false },
      'media-url': { type: 'string' },
      'media-keys': { type: 'string' },
      help: { type: 'boolean', default: false },
    },
    strict: true,
  });
  if (values.help) return 'help';
  const port = Number(values.port ?? env.KORVATH_DEVSERVER_PORT ?? DEFAULT_PORT);
  if (!Number.isInteger(port) || port < 0 || port > 65535)
    throw new Error(`invalid port: ${values.port ?? env.KORVATH_DEVSERVER_PORT}`);
  const ttl = Number(values['access-token-ttl'] ?? 900);
  if (!Number.isInteger(ttl) || ttl < 1) throw new Error(`invalid --access-token-ttl: ${values['access-token-ttl']}`);
  for (const origin of values['cors-origin']) {
    if (!/^[a-z][a-z0-9+.-]*:\/\/[^/\s]+$/i.test(origin))
      throw new Error(`invalid --cors-origin: ${origin} (expected scheme://host[:port])`);
  }
  return {
    port,
    dataDir: resolve(values.data ?? env.KORVATH_DEVSERVER_DATA ?? defaultDataDir),
    webDist: values['web-dist'] ? resolve(values['web-dist']) : undefined,
    desktopRelease: values['desktop-release'] ? resolve(values['desktop-release']) : undefined,
    accessTokenTtlSeconds: ttl,
    sessionPolicy: {
      refreshGraceSeconds: seconds(
        values['refresh-grace'],
        'refresh-grace',
        DEFAULT_SESSION_POLICY.refreshGraceSeconds,
        0,
      ),
      sessionLifetimeSeconds: seconds(
        values['session-lifetime'],
        'session-lifetime',
        DEFAULT_SESSION_POLICY.sessionLifetimeSeconds,
      ),
      sessionIdleSeconds: seconds(values['session-idle'], 'session-idle', DEFAULT_SESSION_POLICY.sessionIdleSeconds),
    },
    corsOrigins: [...DEFAULT_CORS_ORIGINS, ...values['cors-origin']],
    dev: values.dev || env.KORVATH_DEVSERVER_DEV === '1',
    logRequests: values['log-requests'],
    gifStandIn: !values['no-gifs'],
    media: readMediaLink(
      values['media-url'] ?? env.KORVATH_MEDIA_URL,
      values['media-keys'] ?? env.KORVATH_MEDIA_KEYS ?? defaultMediaKeys,
    ),
    reseed: values.seed,
    noSeed: values['no-seed'],
  };
}

/** A whole number of seconds from a flag, at least `min`. */
function seconds(text: string | undefined, flag: string, fallback: number, min = 1): number {
  if (text === undefined) return fallback;
  const value = Number(text);
  if (!Number.isInteger(value) || value < min) throw new Error(`invalid --${flag}: ${text}`);
  return value;
}

/** Voice joins hand out a loopback media server address only: media never leaves this machine. */
function readMediaLink(url: string | undefined, keysFile: string | undefined): ServerOptions['media'] {
  const chosen = url ?? DEFAULT_MEDIA_URL;
  if (!/^wss?:\/\/(127\.0\.0\.1|localhost|\[::1\])(:\d+)?\/?$/.test(chosen)) {
    throw new Error(`invalid --media-url: ${chosen} (expected ws://127.0.0.1:<port>)`);
  }
  return { url: chosen.replace(/\/$/, ''), keysFile: keysFile ? resolve(keysFile) : undefined };
}
