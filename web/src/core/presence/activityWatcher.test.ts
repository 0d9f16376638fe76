import { ACTIVITY_CHECK_INTERVAL_MS, startActivityWatcher } from './activityWatcher';

describe('activity watcher', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const start = (minutes: number) => {
    const reports: boolean[] = [];
    const stop = startActivityWatcher({ minutes, report: (idle) => reports.push(idle) });
    return { reports, stop };
  };

  it('reports idle once after the threshold and active once on the next input', () => {
    const { reports, stop } = start(10);
    vi.advanceTimersByTime(10 * 60_000 - ACTIVITY_CHECK_INTERVAL_MS);
    expect(reports).toEqual([]);
    vi.advanceTimersByTime(ACTIVITY_CHECK_INTERVAL_MS);
    vi.advanceTimersByTime(5 * ACTIVITY_CHECK_INTERVAL_MS);
    expect(reports).toEqual([true]);

    window.dispatchEvent(new MouseEvent('mousemove'));
    window.dispatchEvent(new KeyboardEvent('keydown'));
    expect(reports).toEqual([true, false]);
    stop();
  });

  it('does not report active while never idle, and stops listening when stopped', () => {
    const { reports, stop } = start(5);
    window.dispatchEvent(new MouseEvent('mousedown'));
    document.dispatchEvent(new Event('visibilitychange'));
    expect(reports).toEqual([]);
    stop();
    vi.advanceTimersByTime(60 * 60_000);
    expect(reports).toEqual([]);
  });

  it('keeps pushing the idle moment back with every input', () => {
    const { reports, stop } = start(5);
    vi.advanceTimersByTime(4 * 60_000);
    window.dispatchEvent(new WheelEvent('wheel'));
    vi.advanceTimersByTime(4 * 60_000);
    expect(reports).toEqual([]);
    vi.advanceTimersByTime(60_000);
    expect(reports).toEqual([true]);
    stop();
  });

  it('watches nothing with 0 minutes', () => {
    const { reports } = start(0);
    vi.advanceTimersByTime(24 * 60 * 60_000);
    expect(reports).toEqual([]);
    expect(vi.getTimerCount()).toBe(0);
  });
});
