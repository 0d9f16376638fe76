import { tooManyRequests } from '../http/errors.js';
import { RateLimiter } from './rateLimit.js';
import type { ChannelAccess } from './servers.js';

/**
 * The per-user limits every route shares. Anything that creates a message — a send, a bot
 * command, each copy of a forward, a conversation message — counts against one message limit
 * and the slowmode of the channel it lands in; edits, reaction changes and typing signals have
 * limits of their own.
 */
export class ActionLimits {
  private readonly messages = new RateLimiter(20, 10_000);
  private readonly edits = new RateLimiter(10, 10_000);
  private readonly reactions = new RateLimiter(20, 10_000);
  private readonly typing = new RateLimiter(5, 10_000);
  /** channel id + user id → when the user last posted there, for slowmode. */
  private readonly lastPost = new Map<string, number>();

  /**
   * Admits new messages by `userId` in the given channels (one message each; none for a
   * conversation message), or throws 429. Nothing is recorded unless every check passes.
   */
  admitMessages(userId: string, channels: readonly ChannelAccess[] = []): void {
    const now = Date.now();
    const slowed = channels.filter((a) => a.channel.slowmode_seconds > 0 && !a.has('ManageMessages'));
    for (const a of slowed) {
      const last = this.lastPost.get(`${a.channel.id}:${userId}`) ?? 0;
      const remaining = Math.ceil((last + a.channel.slowmode_seconds * 1000 - now) / 1000);
      if (remaining > 0) throw tooManyRequests('messages.slowmode_rate_limited', 'Slowmode is on.', remaining);
    }
    const wait = this.messages.hit(userId, now, Math.max(1, channels.length));
    if (wait !== null) throw tooManyRequests('messages.rate_limited', 'You are sending messages too fast.', wait);
    for (const a of slowed) this.lastPost.set(`${a.channel.id}:${userId}`, now);
  }

  admitEdit(userId: string): void {
    const wait = this.edits.hit(userId);
    if (wait !== null) throw tooManyRequests('common.rate_limited', 'You are editing too fast.', wait);
  }

  admitReaction(userId: string): void {
    const wait = this.reactions.hit(userId);
    if (wait !== null) throw tooManyRequests('common.rate_limited', 'You are reacting too fast.', wait);
  }

  /** Whether a typing signal may go out; extra signals are dropped, not failed. */
  admitTyping(userId: string): boolean {
    return this.typing.hit(userId) === null;
  }
}
