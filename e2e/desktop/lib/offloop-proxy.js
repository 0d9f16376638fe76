// A proxy on loopback that answers nothing: the web engine is pointed at it so that requests to
// any real host end here (loopback itself is never proxied). It records which hosts were tried.
import http from 'node:http';

export async function startOffLoopbackProxy() {
  const attempts = [];
  const server = http.createServer((req, res) => {
    attempts.push(new URL(req.url).host);
    res.writeHead(502).end();
  });
  server.on('connect', (req, socket) => {
    attempts.push(req.url); // "host:443"
    socket.destroy();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    chromiumFlag: `--proxy-server=127.0.0.1:${server.address().port}`,
    attempts,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}
