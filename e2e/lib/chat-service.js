// Starts the local chat service (devserver/dist) on a loopback port with a throw-away data
// directory, serving the built web client. With `media` (see media-server.js) it grants voice joins
// and listens on the port the media server posts its participant events to.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { fetchJson, freePort, isPortTaken } from './net.js';
import { WaitAborted, startProcess, waitFor } from './processes.js';

export const repoDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const serviceMain = path.join(repoDir, 'devserver/dist/main.js');
const webDist = path.join(repoDir, 'web/dist');

export async function startChatService({ port, media, dev = false } = {}) {
  for (const [what, file] of [
    ['the chat service', serviceMain],
    ['the web client', path.join(webDist, 'index.html')],
  ]) {
    if (!existsSync(file)) throw new Error(`${what} is not built (${file} is missing); run \`make build\` first`);
  }
  if (port && (await isPortTaken(port))) {
    throw new Error(`port ${port} on 127.0.0.1 is already taken; stop whatever listens there and run again`);
  }
  if (port && media?.servicePort && media.servicePort !== port) {
    // Still works, but a client that vanishes without a leave stays listed: start the media
    // server with startMediaServer({ servicePort: port }) to have its departures reach us.
    console.warn(
      `[e2e] the media server posts its events to port ${media.servicePort}, not to the chat service on ${port}`,
    );
  }
  const chosenPort = port ?? media?.servicePort ?? (await freePort());
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'korvath-e2e-service-'));
  const proc = startProcess(
    process.execPath,
    [
      serviceMain,
      '--port',
      String(chosenPort),
      '--data',
      dataDir,
      '--web-dist',
      webDist,
      ...(media ? ['--media-url', media.url, '--media-keys', media.keysFile] : []),
      // The development endpoints stand in for what people outside the app do (a directory review).
      ...(dev ? ['--dev'] : []),
    ],
    { cwd: path.join(repoDir, 'devserver'), name: 'chat service' },
  );
  const baseUrl = `http://127.0.0.1:${chosenPort}`;
  const stop = async () => {
    await proc.stop();
    rmSync(dataDir, { recursive: true, force: true });
  };
  try {
    await waitFor(
      async () => {
        if (proc.hasExited) throw new WaitAborted(`the chat service exited:\n${proc.output}`);
        return fetchJson(`${baseUrl}/api/health`, { timeout: 1000 });
      },
      { timeout: 30000, message: `${baseUrl}/api/health` },
    );
  } catch (error) {
    await stop();
    throw error;
  }
  return { baseUrl, port: chosenPort, dataDir, process: proc, stop };
}
