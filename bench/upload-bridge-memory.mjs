#!/usr/bin/env node
// Memory that a file upload through the desktop shell costs while its bytes cross the page-to-shell
// bridge. The desktop app (the local build with the test hooks) runs as the desktop end-to-end suite
// runs it: a private X display, a private D-Bus session and throw-away HOME and XDG directories.
//
// For each way of carrying the bytes, one fresh launch: the page makes a file of --mib MiB of random
// bytes, encodes it and calls upload_presigned_post with it; the target is a sink on loopback that
// reads the form and answers 204. While the call runs, the resident set of the shell process and of
// the page's renderer process are read every 20 ms; the kernel's own peak (VmHWM) is read at the end.
//   array    the file as a JSON array of numbers (`fileBytes`), how earlier web clients sent it
//   base64   the file as base64 text (`fileBase64`), read with FileReader like the web client does
// A shell that does not take one of the forms rejects the call after the bytes have crossed; the
// outcome column says so.
//
//   node bench/upload-bridge-memory.mjs [--mib 50]     (after `make test`)
//
// Measured on the development machine (2 shared cores, Qt 6.4, Chromium 102), peak resident set
// during the call, after start-up at about 260 MiB (shell) and 120 MiB (renderer):
//   file     encoding  shell peak  renderer peak  time    outcome
//   50 MiB   array       1646 MiB       1523 MiB  56.5 s  refused after crossing (this shell takes base64)
//   50 MiB   base64       629 MiB        642 MiB  17.6 s  refused after crossing: above the 25 MiB limit
//   24 MiB   array        923 MiB        834 MiB  19.7 s  refused after crossing (this shell takes base64)
//   24 MiB   base64       469 MiB        377 MiB   6.6 s  uploaded
// The array rows are the old path's cost up to the shell's argument check; the old shell then
// also decoded the numbers and built the form, so its real peak was higher still. Since the web
// client refuses files above the limit before reading them, a 50 MiB file costs nothing now.
import path from 'node:path';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { fail, readOptions } from './lib/cli.mjs';
import { runInSealedSession } from './lib/sealed-session.mjs';

const USAGE = `Usage: node bench/upload-bridge-memory.mjs [--mib N]
  --mib N   size of the uploaded file in MiB (default 50)
  --help    show this text
Needs the local test build (build/shell-local/korvath with the test hooks, as \`make test\` builds it).`;

const here = path.dirname(fileURLToPath(import.meta.url));
const options = readOptions(USAGE, { mib: 50 });
process.env.SHELL_BUILD = path.resolve(here, '..', process.env.SHELL_BUILD || 'build/shell-local');
const shell = path.join(process.env.SHELL_BUILD, 'korvath');
if (!existsSync(shell)) fail(`${shell} is missing; run \`make build\` first`);
process.exit(await runInSealedSession(path.join(here, 'lib/upload-bridge-session.mjs'), ['--mib', String(options.mib)]));
