// The part of bench/upload-bridge-memory.mjs that runs inside the sealed session: a private
// display and a tray host, a sink for the upload, then one launch of the shell per encoding.
import http from 'node:http';
import { readFileSync } from 'node:fs';
import { stopAll } from '../../e2e/lib/processes.js';
import { binaries } from '../../e2e/desktop/lib/app.js';
import { startFakeWatcher } from '../../e2e/desktop/lib/fake-watcher.js';
import { startXvfb } from '../../e2e/desktop/lib/xvfb.js';
import { readOptions } from './cli.mjs';
import { withApp } from './desktop-app.mjs';
import { processTree, statusBytes } from './process-tree.mjs';
import { mib, ms, printTable } from './report.mjs';

const SAMPLE_MS = 20;

/** Reads the whole form and answers 204, like a storage service that takes it. */
function startSink() {
  const received = [];
  const server = http.createServer((request, response) => {
    let bytes = 0;
    request.on('data', (chunk) => { bytes += chunk.length; });
    request.on('end', () => {
      received.push(bytes);
      response.writeHead(204).end();
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/upload`,
      received,
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

/** The web engine's renderer process among the shell's descendants. */
function rendererOf(root) {
  return processTree(root).find((pid) => {
    try {
      return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer');
    } catch {
      return false;
    }
  });
}

// Runs in the page: a file of random bytes, encoded as `encoding`, handed to the shell's upload.
const UPLOAD_IN_PAGE = async ({ url, size, encoding }) => {
  const bytes = new Uint8Array(size);
  for (let offset = 0; offset < size; offset += 65536) crypto.getRandomValues(bytes.subarray(offset, offset + 65536));
  const file = new File([bytes], 'bench.bin', { type: 'application/octet-stream' });
  const started = performance.now();
  const args = { url, fields: { 'Content-Type': 'application/octet-stream', key: 'bench' }, fileName: file.name };
  if (encoding === 'array') {
    args.fileBytes = Array.from(new Uint8Array(await file.arrayBuffer()));
  } else {
    const dataUrl = await new Promise((resolve, reject) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.onerror = () => reject(reader.error);
      reader.readAsDataURL(file);
    });
    args.fileBase64 = dataUrl.slice(dataUrl.indexOf(',') + 1);
  }
  try {
    await window.__KORVATH_BRIDGE__.invoke('upload_presigned_post', args);
    return { outcome: 'uploaded', elapsed: performance.now() - started };
  } catch (error) {
    return { outcome: `refused: ${String(error)}`, elapsed: performance.now() - started };
  }
};

function measure(encoding, size, sink) {
  return withApp(async (app) => {
    await app.page.waitForTimeout(2000); // let start-up work settle
    const shellPid = app.process.pid;
    const rendererPid = rendererOf(shellPid);
    const baseline = { shell: statusBytes(shellPid, 'VmRSS'), renderer: statusBytes(rendererPid, 'VmRSS') };
    const peak = { ...baseline };
    const sampler = setInterval(() => {
      peak.shell = Math.max(peak.shell, statusBytes(shellPid, 'VmRSS'));
      peak.renderer = Math.max(peak.renderer, statusBytes(rendererPid, 'VmRSS'));
    }, SAMPLE_MS);
    let result;
    try {
      result = await app.page.evaluate(UPLOAD_IN_PAGE, { url: sink.url, size, encoding });
    } finally {
      clearInterval(sampler);
    }
    const hwm = { shell: statusBytes(shellPid, 'VmHWM'), renderer: statusBytes(rendererPid, 'VmHWM') };
    return { encoding, baseline, peak, hwm, ...result };
  });
}

async function main() {
  const options = readOptions('(run through bench/upload-bridge-memory.mjs)', { mib: 50 });
  const size = options.mib * 1024 * 1024;
  const xvfb = await startXvfb();
  process.env.DISPLAY = xvfb.display;
  const watcher = await startFakeWatcher();
  const sink = await startSink();
  try {
    const rows = [];
    for (const encoding of ['array', 'base64']) {
      const run = await measure(encoding, size, sink);
      console.error(`${encoding}: ${run.outcome} in ${ms(run.elapsed)}`);
      rows.push(run);
    }
    console.log(`upload-bridge-memory: ${binaries.local()}, a ${options.mib} MiB file, one fresh launch per encoding`);
    printTable(
      ['encoding', 'shell before', 'shell peak', 'shell VmHWM', 'renderer before', 'renderer peak', 'renderer VmHWM', 'time', 'outcome'],
      rows.map((r) => [r.encoding, mib(r.baseline.shell), mib(r.peak.shell), mib(r.hwm.shell), mib(r.baseline.renderer),
        mib(r.peak.renderer), mib(r.hwm.renderer), ms(r.elapsed), r.outcome]),
      { align: ['left', 'right', 'right', 'right', 'right', 'right', 'right', 'right', 'left'] },
    );
    return 0;
  } catch (error) {
    console.error(`upload-bridge-memory failed: ${error.stack ?? error.message}`);
    return 1;
  } finally {
    await sink.close();
    watcher.close();
    await xvfb.stop();
    await stopAll();
  }
}

process.exit(await main());
