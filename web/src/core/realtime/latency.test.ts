import { createLatencyProbe, LATENCY_INTERVAL_MS } from './latency';

describe('latency probe', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function probe({ connected = true, answerAfterMs = 180.6, fail = false } = {}) {
    let clock = 1000;
    const reports: Array<number | null> = [];
    const ping = vi.fn(async () => {
      clock += answerAfterMs;
      if (fail) throw new Error('ping failed');
      return 'pong';
    });
    const latency = createLatencyProbe({
      isConnected: () => connected,
      ping,
      report: (ms) => reports.push(ms),
      now: () => clock,
    });
    return { latency, ping, reports };
  }

  it.each([
    { answerAfterMs: 180.6, shown: 181 },
    { answerAfterMs: 180.4, shown: 180 },
    { answerAfterMs: -3, shown: 0 },
  ])('an answer after $answerAfterMs ms shows $shown', async ({ answerAfterMs, shown }) => {
    const { latency, reports } = probe({ answerAfterMs });
    await latency.restart();
    expect(reports).toEqual([shown]);
    latency.cancel();
  });

  it('reports null when disconnected or when the ping fails, without pinging a closed connection', async () => {
    const closed = probe({ connected: false });
    await closed.latency.restart();
    expect(closed.reports).toEqual([null]);
    expect(closed.ping).not.toHaveBeenCalled();
    closed.latency.cancel();

    const failing = probe({ fail: true });
    await failing.latency.restart();
    expect(failing.reports).toEqual([null]);
    failing.latency.cancel();
  });

  it('measures again 20 s after each measurement until cancelled', async () => {
    const { latency, ping } = probe();
    await latency.restart();
    await vi.advanceTimersByTimeAsync(LATENCY_INTERVAL_MS - 1);
    expect(ping).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(ping).toHaveBeenCalledTimes(2);
    latency.cancel();
    await vi.advanceTimersByTimeAsync(LATENCY_INTERVAL_MS * 3);
    expect(ping).toHaveBeenCalledTimes(2);
  });
});
