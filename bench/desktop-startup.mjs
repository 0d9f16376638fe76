#!/usr/bin/env node
// Start-up time and memory of the desktop app (the local build from `make build`), run as the
// desktop end-to-end suite runs it: a private X display, a private D-Bus session with an unlocked
// keyring, throw-away HOME and XDG directories, and the chat service on 127.0.0.1:5280.
//
// What the numbers mean:
//   start-up   --runs launches one after another, each timed from spawning the process to: the
//              DevTools endpoint answering (Qt and the web engine are up), the page exposing its
//              bridge to the shell, and the login form being visible. Polled every 10 ms. Run 1
//              starts in a fresh profile (no web engine caches); the others reuse it, like a
//              user's second start.
//   memory     one more launch, signed in as the demo owner with #general open: resident set of the
//              shell plus all its child processes (RSS counts shared pages once per process; PSS
//              splits them and is the fairer total), and the page's JS heap after a forced GC.
//
//   node bench/desktop-startup.mjs [--runs 5]     (after `make test`, whose build has the test hooks; needs port 5280 free)
import path from 'node:path';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { isPortTaken } from '../e2e/lib/net.js';
import { fail, readOptions } from './lib/cli.mjs';
import { runInSealedSession } from './lib/sealed-session.mjs';

const USAGE = `Usage: node bench/desktop-startup.mjs [--runs N]
  --runs N   timed start-ups (default 5); one more launch measures memory
  --help     show this text
Needs the local test build (build/shell-local/korvath with the test hooks, as \`make test\` builds it) and port 5280 free on 127.0.0.1.`;
const SERVICE_PORT = 5280;

const here = path.dirname(fileURLToPath(import.meta.url));
const options = readOptions(USAGE, { runs: 5 });
// The session's helpers read SHELL_BUILD as given: hand them an absolute path.
process.env.SHELL_BUILD = path.resolve(here, '..', process.env.SHELL_BUILD || 'build/shell-local');
const shell = path.join(process.env.SHELL_BUILD, 'korvath');
if (!existsSync(shell)) fail(`${shell} is missing; run \`make build\` first`);
if (await isPortTaken(SERVICE_PORT)) {
  fail(`port ${SERVICE_PORT} on 127.0.0.1 is taken (the desktop app talks to the chat service there); run again once it is free`);
}
process.exit(await runInSealedSession(path.join(here, 'lib/desktop-startup-session.mjs'), ['--runs', String(options.runs)]));
