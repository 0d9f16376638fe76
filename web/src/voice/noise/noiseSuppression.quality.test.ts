/**
 * Noise suppression against the real RNNoise build: synthetic speech (espeak-ng) mixed with
 * noise (sox) loses most of its noise between words and keeps its speech.
 */
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Rnnoise } from '@shiguredo/rnnoise-wasm';
import { denoiseFrameInPlace } from './denoiseFrame';
import { FRAME_SIZE } from './rnnoiseFrameQueue';

const RATE = 48000;
/** Silence around the speech, in seconds: the noise-only stretches that are measured. */
const PAD_SECONDS = 1.5;

function run(command: string, args: string[]): void {
  try {
    execFileSync(command, args, { stdio: 'pipe' });
  } catch (error) {
    throw new Error(`${command} failed (install it with scripts/setup.sh): ${String(error)}`, { cause: error });
  }
}

function readFloats(file: string): Float32Array {
  const bytes = readFileSync(file);
  return new Float32Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
}

/** Clean speech and the same speech with noise, both 48 kHz mono floats of equal length. */
function makeSignals(dir: string): { clean: Float32Array; noisy: Float32Array } {
  const voice = join(dir, 'voice.wav');
  const clean = join(dir, 'clean.wav');
  const noise = join(dir, 'noise.wav');
  run('espeak-ng', [
    '-v',
    'en',
    '-s',
    '150',
    '-w',
    voice,
    'The quick brown fox jumps over the lazy dog. Noise should go away.',
  ]);
  run('sox', [
    voice,
    '-r',
    String(RATE),
    '-c',
    '1',
    '-b',
    '16',
    clean,
    'norm',
    '-3',
    'pad',
    String(PAD_SECONDS),
    String(PAD_SECONDS),
  ]);
  const seconds = execFileSync('soxi', ['-D', clean]).toString().trim();
  // Steady fan-like noise, well below the speech.
  // -R: the same noise on every run.
  run('sox', [
    '-R',
    '-n',
    '-r',
    String(RATE),
    '-c',
    '1',
    '-b',
    '16',
    noise,
    'synth',
    seconds,
    'pinknoise',
    'vol',
    '0.08',
  ]);
  const rawClean = join(dir, 'clean.f32');
  const rawNoisy = join(dir, 'noisy.f32');
  const asFloats = ['-t', 'raw', '-e', 'floating-point', '-b', '32'];
  run('sox', [clean, ...asFloats, rawClean]);
  run('sox', ['-m', clean, noise, ...asFloats, rawNoisy]);
  return { clean: readFloats(rawClean), noisy: readFloats(rawNoisy) };
}

const energy = (samples: Float32Array, from: number, to: number) => {
  let sum = 0;
  for (let i = from; i < to; i += 1) sum += samples[i] * samples[i];
  return sum / Math.max(1, to - from);
};
const decibels = (ratio: number) => 10 * Math.log10(ratio);

describe('noise suppression quality', () => {
  let dir: string;
  beforeAll(() => {
    dir = mkdtempSync(join(tmpdir(), 'korvath-rnnoise-'));
  });
  afterAll(() => rmSync(dir, { recursive: true, force: true }));

  it('removes at least 10 dB of noise outside speech and keeps the speech', async () => {
    const { clean, noisy } = makeSignals(dir);
    const rnnoise = await Rnnoise.load();
    const state = rnnoise.createDenoiseState();
    const denoised = new Float32Array(noisy.length);
    for (let start = 0; start + FRAME_SIZE <= noisy.length; start += FRAME_SIZE) {
      const frame = noisy.slice(start, start + FRAME_SIZE);
      denoiseFrameInPlace(state, frame);
      denoised.set(frame, start);
    }
    state.destroy();

    // Noise-only: the trailing pad (the model has adapted by then), and the leading pad after
    // its first half second.
    const pad = Math.floor(PAD_SECONDS * RATE);
    const tail = [noisy.length - pad + RATE / 10, noisy.length - FRAME_SIZE] as const;
    const head = [RATE / 2, pad - RATE / 10] as const;
    expect(energy(clean, ...tail)).toBeLessThan(1e-7);
    for (const [from, to] of [head, tail]) {
      const reduction = decibels(energy(noisy, from, to) / energy(denoised, from, to));
      console.info(`[quality] noise reduction ${reduction.toFixed(1)} dB`);
      expect(reduction).toBeGreaterThanOrEqual(10);
    }

    // Speech: the frames where the voice is loudest keep most of their energy.
    const frames: number[] = [];
    for (let start = pad; start + FRAME_SIZE <= noisy.length - pad; start += FRAME_SIZE) frames.push(start);
    frames.sort((a, b) => energy(clean, b, b + FRAME_SIZE) - energy(clean, a, a + FRAME_SIZE));
    const loudest = frames.slice(0, Math.ceil(frames.length / 4));
    // RNNoise's output trails its input by one frame.
    const sum = (signal: Float32Array, lag: number) =>
      loudest.reduce((total, start) => total + energy(signal, start + lag, start + lag + FRAME_SIZE), 0);
    const speechLoss = decibels(sum(clean, 0) / sum(denoised, FRAME_SIZE));
    console.info(`[quality] speech loss ${speechLoss.toFixed(1)} dB`);
    // Synthetic speech loses some level to the model; silence would lose everything.
    expect(speechLoss).toBeLessThan(10);
  }, 60_000); // external tools and a few seconds of audio: slow on a loaded 2-core machine
});
