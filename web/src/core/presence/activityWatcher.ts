/**
 * Auto away: watches for input and reports when the user has been inactive for the chosen
 * number of minutes, and again when they come back. Each report is a change; repeats are
 * swallowed here so the service hears about every transition once.
 */

/** How often inactivity is checked. */
export const ACTIVITY_CHECK_INTERVAL_MS = 15_000;

const WINDOW_EVENTS = ['mousemove', 'mousedown', 'keydown', 'wheel', 'touchstart', 'focus'] as const;

export interface ActivityWatcherOptions {
  /** Minutes without input before the user counts as idle; 0 or less watches nothing. */
  minutes: number;
  /** Called with true when the user became idle, false when active again (changes only). */
  report(isIdle: boolean): void;
  target?: Pick<Window, 'addEventListener' | 'removeEventListener'>;
  doc?: Pick<Document, 'addEventListener' | 'removeEventListener'>;
  now?: () => number;
  timers?: Pick<typeof globalThis, 'setInterval' | 'clearInterval'>;
}

/** Starts watching; returns the function that stops it. */
export function startActivityWatcher({
  minutes,
  report,
  target = window,
  doc = document,
  now = Date.now,
  timers = globalThis,
}: ActivityWatcherOptions): () => void {
  if (!(minutes > 0)) return () => undefined;
  const thresholdMs = minutes * 60_000;
  let lastActivity = now();
  let lastReport = false;

  const send = (isIdle: boolean) => {
    if (isIdle === lastReport) return;
    lastReport = isIdle;
    report(isIdle);
  };
  const onActivity = () => {
    lastActivity = now();
    send(false);
  };
  const listenerOptions: AddEventListenerOptions = { passive: true };

  for (const name of WINDOW_EVENTS) target.addEventListener(name, onActivity, listenerOptions);
  doc.addEventListener('visibilitychange', onActivity, listenerOptions);
  const timer = timers.setInterval(() => {
    if (now() - lastActivity >= thresholdMs) send(true);
  }, ACTIVITY_CHECK_INTERVAL_MS);

  return () => {
    timers.clearInterval(timer);
    for (const name of WINDOW_EVENTS) target.removeEventListener(name, onActivity, listenerOptions);
    doc.removeEventListener('visibilitychange', onActivity, listenerOptions);
  };
}
