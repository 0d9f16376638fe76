// A bare DevTools-protocol connection to one page, for polling it every few milliseconds during
// start-up; attaching playwright takes longer than the moments being measured.
import { createRequire } from 'node:module';

const requireFromE2e = createRequire(new URL('../../e2e/package.json', import.meta.url));
const WebSocket = requireFromE2e('ws');

/** Resolves to { evaluate(expression), close() }; evaluate answers undefined when the page threw. */
export function connectPage(webSocketUrl) {
  const socket = new WebSocket(webSocketUrl, { perMessageDeflate: false });
  const pending = new Map();
  let nextId = 1;
  socket.on('message', (data) => {
    const message = JSON.parse(data.toString());
    const call = pending.get(message.id);
    if (!call) return;
    pending.delete(message.id);
    if (message.error) call.reject(new Error(`${message.error.message} (${message.error.code})`));
    else call.resolve(message.result);
  });
  socket.on('close', () => {
    for (const call of pending.values()) call.reject(new Error('the DevTools connection closed'));
    pending.clear();
  });
  const send = (method, params) => new Promise((resolve, reject) => {
    const id = nextId;
    nextId += 1;
    pending.set(id, { resolve, reject });
    socket.send(JSON.stringify({ id, method, params }));
  });
  return new Promise((resolve, reject) => {
    socket.once('error', reject);
    socket.once('open', () => resolve({
      async evaluate(expression) {
        const { result, exceptionDetails } = await send('Runtime.evaluate', { expression, returnByValue: true });
        return exceptionDetails ? undefined : result.value;
      },
      close: () => socket.close(),
    }));
  });
}
