import { WebhookEvent, type ParticipantInfo, type Room as RoomInfo } from '@livekit/protocol';
import { AccessToken } from 'livekit-server-sdk';
import { createHash, randomBytes } from 'node:crypto';
import type { ApiKeys } from '../keys.js';

export type WebhookEventName = 'participant_joined' | 'participant_left';

const SEND_TIMEOUT_MS = 3000;
const TOKEN_TTL_SECONDS = 5 * 60;
/** Events wait at most this many deep behind a slow receiver; older ones are dropped. */
const MAX_QUEUED = 100;

/**
 * Posts room events to the chat service, signed with the media key pair: the Authorization header
 * is a JWT whose `sha256` claim is the base64 SHA-256 of the exact body. Best effort: a failure is
 * logged and the event dropped; events go out one at a time so the receiver sees them in order.
 */
export class WebhookNotifier {
  private queue: Promise<void> = Promise.resolve();
  private queued = 0;

  constructor(
    private readonly url: string,
    private readonly keys: ApiKeys,
    private readonly log: (line: string) => void,
  ) {}

  send(event: WebhookEventName, room: RoomInfo, participant: ParticipantInfo): Promise<void> {
    if (this.queued >= MAX_QUEUED) {
      this.log(`[media] webhook ${event} for ${participant.identity} dropped: too many waiting`);
      return this.queue;
    }
    const body = new WebhookEvent({
      event,
      room,
      participant,
      id: `EV_${randomBytes(9).toString('base64url')}`,
      createdAt: BigInt(Math.floor(Date.now() / 1000)),
    }).toJsonString();
    this.queued += 1;
    this.queue = this.queue
      .then(() => this.post(body))
      .catch((error: Error) =>
        this.log(`[media] webhook ${event} for ${participant.identity} failed: ${describe(error)}`),
      )
      .finally(() => {
        this.queued -= 1;
      });
    return this.queue;
  }

  private async post(body: string): Promise<void> {
    const token = new AccessToken(this.keys.apiKey, this.keys.apiSecret, { ttl: TOKEN_TTL_SECONDS });
    token.sha256 = createHash('sha256').update(body).digest('base64');
    const response = await fetch(this.url, {
      method: 'POST',
      headers: { Authorization: await token.toJwt(), 'Content-Type': 'application/webhook+json' },
      body,
      signal: AbortSignal.timeout(SEND_TIMEOUT_MS),
    });
    await response.arrayBuffer().catch(() => undefined);
    if (!response.ok) throw new Error(`answered ${response.status}`);
  }
}

// fetch reports a refused connection as "fetch failed" with the reason in its cause.
const describe = (error: Error) =>
  error.cause instanceof Error ? `${error.message}: ${error.cause.message}` : error.message;

/** Webhooks stay on this machine: only a plain http address on the loopback interface is taken. */
export function readWebhookUrl(value: string): string {
  let url: URL;
  try {
    url = new URL(value);
  } catch {
    throw new Error(`invalid webhook address: ${value}`);
  }
  if (url.protocol !== 'http:' || !['127.0.0.1', '[::1]'].includes(url.hostname) || url.username || url.password) {
    throw new Error(`invalid webhook address: ${value} (expected http://127.0.0.1:<port>/… or http://[::1]:<port>/…)`);
  }
  return url.href;
}
