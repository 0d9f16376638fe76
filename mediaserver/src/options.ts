import { resolve } from 'node:path';
import { parseArgs } from 'node:util';

export const DEFAULT_PORT = 7880;

export interface CliOptions {
  port: number;
  dataDir: string;
}

export const USAGE = `Usage: node dist/main.js [options]
  --port <n>     port on 127.0.0.1 (env KORVATH_MEDIA_PORT, default ${DEFAULT_PORT}; 0 picks a free one)
  --data <dir>   data directory holding media-keys.json (env KORVATH_MEDIA_DATA, default mediaserver/.data)
  --help         show this text`;

export function readCliOptions(argv: string[], env: NodeJS.ProcessEnv, defaultDataDir: string): CliOptions | 'help' {
  const { values } = parseArgs({
    args: argv,
    options: {
      port: { type: 'string' },
      data: { type: 'string' },
      help: { type: 'boolean', default: false },
    },
    strict: true,
  });
  if (values.help) return 'help';
  const rawPort = values.port ?? env.KORVATH_MEDIA_PORT ?? String(DEFAULT_PORT);
  const port = Number(rawPort);
  if (!/^\d+$/.test(rawPort) || port > 65535) throw new Error(`invalid port: ${rawPort}`);
  return { port, dataDir: resolve(values.data ?? env.KORVATH_MEDIA_DATA ?? defaultDataDir) };
}
