import { resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { DEFAULT_DEPARTURE_TIMEOUT_MS } from './room/departures.js';
import { readWebhookUrl } from './webhook/notifier.js';

export const DEFAULT_PORT = 7880;

export interface CliOptions {
  port: number;
  dataDir: string;
  /** Where room events are posted (the chat service); none when absent. */
  webhookUrl?: string;
  /** How long a lost connection may take to come back before its participant counts as gone. */
  departureTimeoutMs: number;
}

export const USAGE = `Usage: node dist/main.js [options]
  --port <n>                port on 127.0.0.1 (env KORVATH_MEDIA_PORT, default ${DEFAULT_PORT}; 0 picks a free one)
  --data <dir>              data directory holding media-keys.json (env KORVATH_MEDIA_DATA, default mediaserver/.data)
  --webhook-url <url>       post signed participant events to this loopback address, e.g. the chat service's
                            http://127.0.0.1:5280/api/media/webhook (env KORVATH_MEDIA_WEBHOOK_URL, default: none)
  --departure-timeout <s>   seconds a participant whose connection dropped may take to come back before it
                            counts as gone (default ${DEFAULT_DEPARTURE_TIMEOUT_MS / 1000})
  --help                    show this text`;

export function readCliOptions(argv: string[], env: NodeJS.ProcessEnv, defaultDataDir: string): CliOptions | 'help' {
  const { values } = parseArgs({
    args: argv,
    options: {
      port: { type: 'string' },
      data: { type: 'string' },
      'webhook-url': { type: 'string' },
      'departure-timeout': { type: 'string' },
      help: { type: 'boolean', default: false },
    },
    strict: true,
  });
  if (values.help) return 'help';
  const rawPort = values.port ?? env.KORVATH_MEDIA_PORT ?? String(DEFAULT_PORT);
  const port = Number(rawPort);
  if (!/^\d+$/.test(rawPort) || port > 65535) throw new Error(`invalid port: ${rawPort}`);
  const rawTimeout = values['departure-timeout'] ?? String(DEFAULT_DEPARTURE_TIMEOUT_MS / 1000);
  const timeoutSeconds = Number(rawTimeout);
  if (!/^\d+(\.\d+)?$/.test(rawTimeout) || timeoutSeconds > 3600)
    throw new Error(`invalid --departure-timeout: ${rawTimeout}`);
  const webhook = values['webhook-url'] ?? env.KORVATH_MEDIA_WEBHOOK_URL;
  return {
    port,
    dataDir: resolve(values.data ?? env.KORVATH_MEDIA_DATA ?? defaultDataDir),
    webhookUrl: webhook ? readWebhookUrl(webhook) : undefined,
    departureTimeoutMs: Math.round(timeoutSeconds * 1000),
  };
}
