// Fills a new text channel with many messages over the service's REST API. The service lets one
// author send 20 messages in any 10 s, so the history is written by many authors at once (a busy
// channel) instead of by one author waiting out the limit.
import { newAccount } from '../../e2e/lib/auth-flow.js';
import { api, registerThroughApi } from '../../e2e/lib/demo-service.js';

const SENDS_PER_AUTHOR = 20;
// Registration hashes a password on the service's thread pool; more at once only queues.
const REGISTER_CONCURRENCY = 4;
const SEND_CONCURRENCY = 6;
const RATE_LIMIT_RETRIES = 15;

/** Runs `work` over `items` with at most `limit` calls in flight; keeps the input order. */
export async function inPool(items, limit, work) {
  const results = new Array(items.length);
  let next = 0;
  const worker = async () => {
    while (next < items.length) {
      const index = next;
      next += 1;
      results[index] = await work(items[index], index);
    }
  };
  await Promise.all(Array.from({ length: Math.min(limit, items.length) }, worker));
  return results;
}

/** Rows of different heights, as a real channel has: most one line, some several. */
export function messageText(index, count) {
  const base = `Long history ${index} of ${count}`;
  if (index % 11 === 0) return `${base}: ${'a longer note that wraps onto more than one line in a normal window, '.repeat(4).trim()}`;
  if (index % 7 === 0) return `${base}\nsecond line\nthird line`;
  return base;
}

async function send(service, channelId, token, content) {
  for (let attempt = 0; ; attempt += 1) {
    try {
      return await api(service, 'POST', `/channels/${channelId}/messages`, { token, body: { content } });
    } catch (error) {
      // Only reached if the service was slower than our arithmetic; wait and go on.
      if (!/answered 429/.test(error.message) || attempt >= RATE_LIMIT_RETRIES) throw error;
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
  }
}

/**
 * Creates channel `name` in the owner's server and writes `count` messages into it. Message 1 is
 * written first and message `count` last, so they are the oldest and the newest.
 */
export async function seedLongChannel(service, { ownerToken, serverId, name, count }) {
  const channel = await api(service, 'POST', `/servers/${serverId}/channels`, { token: ownerToken, body: { name, type: 'text' } });
  const invite = await api(service, 'POST', `/servers/${serverId}/invites`, { token: ownerToken, body: {} });

  const authorCount = Math.ceil(count / SENDS_PER_AUTHOR);
  const authors = await inPool(Array.from({ length: authorCount }), REGISTER_CONCURRENCY, async () => {
    const { accessToken } = await registerThroughApi(service, newAccount('bench'));
    await api(service, 'POST', `/invites/${invite.code}/join`, { token: accessToken });
    return accessToken;
  });
  const post = (index) => send(service, channel.id, authors[Math.floor((index - 1) / SENDS_PER_AUTHOR)], messageText(index, count));

  const first = await post(1);
  const middle = Array.from({ length: Math.max(0, count - 2) }, (_, i) => i + 2);
  await inPool(middle, SEND_CONCURRENCY, post);
  const newest = count > 1 ? await post(count) : first;
  return { channel, firstId: first.id, newestId: newest.id, authorCount };
}
