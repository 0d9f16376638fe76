/** A sliding-window counter per key: at most `limit` hits in any `windowMs`. */
export class RateLimiter {
  private readonly hits = new Map<string, number[]>();

  constructor(
    private readonly limit: number,
    private readonly windowMs: number,
  ) {}

  /** Records `count` hits at once, or returns the seconds to wait when they would exceed the limit. */
  hit(key: string, now = Date.now(), count = 1): number | null {
    const recent = (this.hits.get(key) ?? []).filter((t) => now - t < this.windowMs);
    const excess = recent.length + count - this.limit;
    if (excess > 0) {
      if (recent.length === 0) this.hits.delete(key);
      else this.hits.set(key, recent);
      // The wait is until enough earlier hits have left the window.
      const freedBy = recent[Math.min(excess, recent.length) - 1] ?? now;
      return Math.max(1, Math.ceil((freedBy + this.windowMs - now) / 1000));
    }
    for (let i = 0; i < count; i++) recent.push(now);
    this.hits.set(key, recent);
    return null;
  }
}
