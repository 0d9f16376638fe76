// Starts the local media server (mediaserver/dist) on a loopback port with a throw-away data
// directory; the chat service reads its key file to grant voice joins. The media server starts
// first and posts participant events to the chat service, so the chat service's port is chosen
// here (`servicePort`, a free one by default) and startChatService({ media }) listens on it.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { repoDir } from './chat-service.js';
import { freePort, isPortTaken } from './net.js';
import { WaitAborted, startProcess, waitFor } from './processes.js';

const mediaMain = path.join(repoDir, 'mediaserver/dist/main.js');

const accepts = (port) =>
  new Promise((resolve) => {
    const socket = net.connect({ host: '127.0.0.1', port });
    socket.once('connect', () => {
      socket.destroy();
      resolve(true);
    });
    socket.once('error', () => resolve(false));
  });

export async function startMediaServer({ port, servicePort } = {}) {
  if (!existsSync(mediaMain)) {
    throw new Error(`the media server is not built (${mediaMain} is missing); run \`make build\` first`);
  }
  if (port && (await isPortTaken(port))) {
    throw new Error(`port ${port} on 127.0.0.1 is already taken; stop whatever listens there and run again`);
  }
  const chosenPort = port ?? (await freePort());
  const chosenServicePort = servicePort ?? (await freePort());
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'korvath-e2e-media-'));
  const proc = startProcess(
    process.execPath,
    [
      mediaMain,
      '--port',
      String(chosenPort),
      '--data',
      dataDir,
      '--webhook-url',
      `http://127.0.0.1:${chosenServicePort}/api/media/webhook`,
    ],
    {
      cwd: path.join(repoDir, 'mediaserver'),
      name: 'media server',
    },
  );
  const stop = async () => {
    await proc.stop();
    rmSync(dataDir, { recursive: true, force: true });
  };
  const keysFile = path.join(dataDir, 'media-keys.json');
  try {
    await waitFor(
      async () => {
        if (proc.hasExited) throw new WaitAborted(`the media server exited:\n${proc.output}`);
        return existsSync(keysFile) && (await accepts(chosenPort));
      },
      { timeout: 30000, message: `the media server on port ${chosenPort}` },
    );
  } catch (error) {
    await stop();
    throw error;
  }
  return {
    url: `ws://127.0.0.1:${chosenPort}`,
    port: chosenPort,
    servicePort: chosenServicePort,
    keysFile,
    dataDir,
    process: proc,
    stop,
  };
}
