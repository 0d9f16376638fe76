// A private X display for the desktop suite's session and the desktop benchmarks.
import { startProcess, withTimeout } from '../../lib/processes.js';

/** A private X display; resolves to { display, stop }. */
export async function startXvfb() {
  // -displayfd makes Xvfb pick a free display and write its number to fd 3.
  const xvfb = startProcess('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
    name: 'Xvfb',
    stdio: ['ignore', 'pipe', 'pipe', 'pipe'],
  });
  const display = await withTimeout(
    new Promise((resolve, reject) => {
      let text = '';
      xvfb.child.stdio[3].on('data', (chunk) => {
        text += chunk;
        if (text.includes('\n')) resolve(`:${text.trim()}`);
      });
      xvfb.exited.then(() => reject(new Error(`Xvfb exited early:\n${xvfb.output}`)));
    }),
    15000,
    'Xvfb did not report its display',
  );
  return { display, stop: () => xvfb.stop() };
}
