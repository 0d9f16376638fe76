// A loopback image server that counts requests per path, to tell a blocked load (no request
// at all) from a failed one.
import http from 'node:http';

export async function startPixelServer(pngBase64) {
  const png = Buffer.from(pngBase64, 'base64');
  const hits = new Map();
  const server = http.createServer((req, res) => {
    const name = new URL(req.url, 'http://127.0.0.1').pathname.replace(/^\/|\.png$/g, '');
    hits.set(name, (hits.get(name) ?? 0) + 1);
    res.writeHead(200, { 'content-type': 'image/png', 'cache-control': 'no-store' }).end(png);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    url: (name) => `${origin}/${name}.png`,
    hits: (name) => hits.get(name) ?? 0,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}
