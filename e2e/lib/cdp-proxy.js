// A DevTools-protocol relay between playwright-core and Qt WebEngine's remote debugging port.
// Qt WebEngine 6.4 (Chromium 102) refuses Browser.setDownloadBehavior, which playwright's
// connectOverCDP sends while attaching; the relay answers that one call itself and passes
// every other message through untouched.
import http from 'node:http';
import WebSocket, { WebSocketServer } from 'ws';
import { fetchJson } from './net.js';

const ANSWERED_LOCALLY = new Set(['Browser.setDownloadBehavior']);

export async function startCdpProxy(upstreamPort) {
  const upstream = `http://127.0.0.1:${upstreamPort}`;
  const sockets = new Set();
  const server = http.createServer(async (req, res) => {
    try {
      if (!req.url.startsWith('/json/version')) {
        res.writeHead(404).end();
        return;
      }
      const version = await fetchJson(`${upstream}/json/version`);
      const { pathname } = new URL(version.webSocketDebuggerUrl);
      version.webSocketDebuggerUrl = `ws://127.0.0.1:${server.address().port}${pathname}`;
      res.writeHead(200, { 'content-type': 'application/json' }).end(JSON.stringify(version));
    } catch (error) {
      res.writeHead(502).end(String(error.message));
    }
  });
  const wss = new WebSocketServer({ server });
  wss.on('connection', (client, req) => {
    const target = new WebSocket(`ws://127.0.0.1:${upstreamPort}${req.url}`, { perMessageDeflate: false });
    sockets.add(client).add(target);
    const pending = [];
    target.on('open', () => {
      for (const m of pending.splice(0)) target.send(m);
    });
    target.on('message', (data) => client.readyState === WebSocket.OPEN && client.send(data.toString()));
    client.on('message', (data) => {
      const text = data.toString();
      let message = null;
      try {
        message = JSON.parse(text);
      } catch {
        /* not ours to judge: pass it on */
      }
      if (message && ANSWERED_LOCALLY.has(message.method)) {
        const reply = { id: message.id, result: {} };
        if (message.sessionId) reply.sessionId = message.sessionId;
        client.send(JSON.stringify(reply));
        return;
      }
      if (target.readyState === WebSocket.OPEN) target.send(text);
      else pending.push(text);
    });
    const closeBoth = () => {
      client.close();
      target.close();
    };
    target.on('close', closeBoth);
    target.on('error', closeBoth);
    client.on('close', closeBoth);
    client.on('error', closeBoth);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return {
    endpoint: `http://127.0.0.1:${server.address().port}`,
    async close() {
      for (const s of sockets) s.terminate();
      wss.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
