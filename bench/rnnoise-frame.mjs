#!/usr/bin/env node
// Per-frame cost of the microphone's noise suppression on this machine: the same scaling and
// RNNoise call the main thread makes for every 10 ms frame, reported as a share of real time.
//
//   node bench/rnnoise-frame.mjs [seconds-of-audio]     (after `npm ci` in web/)
import { pathToFileURL } from 'node:url';
import { resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const modulePath = resolve(here, '../web/node_modules/@shiguredo/rnnoise-wasm/dist/rnnoise.js');
// The module is built for web pages and checks for a window before it loads.
globalThis.window ??= globalThis;
const { Rnnoise } = await import(pathToFileURL(modulePath).href);

const RATE = 48000;
const FRAME_SIZE = 480;
const PCM_SCALE = 32768;
const seconds = Number(process.argv[2] ?? 30);
const frames = Math.round((seconds * RATE) / FRAME_SIZE);

const rnnoise = await Rnnoise.load();
const state = rnnoise.createDenoiseState();
// Speech-like tone bursts under steady noise, so the model works as it would on a microphone.
const frame = new Float32Array(FRAME_SIZE);
const fill = (index) => {
  for (let i = 0; i < FRAME_SIZE; i += 1) {
    const t = (index * FRAME_SIZE + i) / RATE;
    const voiced = Math.floor(t * 3) % 2 === 0 ? 0.3 * Math.sin(2 * Math.PI * 180 * t) : 0;
    frame[i] = voiced + 0.02 * (Math.random() * 2 - 1);
  }
};
const denoise = () => {
  for (let i = 0; i < FRAME_SIZE; i += 1) frame[i] = Math.max(-PCM_SCALE, Math.min(PCM_SCALE - 1, frame[i] * PCM_SCALE));
  state.processFrame(frame);
  for (let i = 0; i < FRAME_SIZE; i += 1) frame[i] = Math.max(-1, Math.min(1, frame[i] / PCM_SCALE));
};

for (let i = 0; i < 200; i += 1) {
  fill(i);
  denoise();
}
const times = new Float64Array(frames);
for (let i = 0; i < frames; i += 1) {
  fill(i);
  const start = process.hrtime.bigint();
  denoise();
  times[i] = Number(process.hrtime.bigint() - start) / 1e6;
}
state.destroy();

const sorted = Array.from(times).sort((a, b) => a - b);
const mean = sorted.reduce((a, b) => a + b, 0) / frames;
const frameMs = (FRAME_SIZE / RATE) * 1000;
const pct = (ms) => `${((ms / frameMs) * 100).toFixed(2)} % of real time`;
console.log(`frames: ${frames} (${seconds} s of audio), frame length ${frameMs} ms`);
console.log(`mean   ${mean.toFixed(3)} ms  ${pct(mean)}`);
console.log(`p50    ${sorted[Math.floor(frames * 0.5)].toFixed(3)} ms  ${pct(sorted[Math.floor(frames * 0.5)])}`);
console.log(`p99    ${sorted[Math.floor(frames * 0.99)].toFixed(3)} ms  ${pct(sorted[Math.floor(frames * 0.99)])}`);
console.log(`max    ${sorted[frames - 1].toFixed(3)} ms  ${pct(sorted[frames - 1])}`);
