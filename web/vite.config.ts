import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { standaloneScripts } from './vite-plugins/standaloneScripts';

// Build-time endpoint configuration comes from one profile file shared with the shell
// (config/local.env by default, config/production.env for a release).
function readProfile(file: string): Record<string, string> {
  const values: Record<string, string> = {};
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    const m = /^\s*([A-Z0-9_]+)\s*=\s*(.*?)\s*$/.exec(line);
    if (m) values[m[1]] = m[2];
  }
  return values;
}

const profileFile = process.env.KORVATH_PROFILE_FILE ?? resolve(import.meta.dirname, '../config/local.env');
const profile = readProfile(profileFile);
const appVersion = (
  JSON.parse(readFileSync(resolve(import.meta.dirname, 'package.json'), 'utf8')) as { version: string }
).version;

// `vite dev` stands in front of the local chat service: the page calls its own origin
// (see src/core/config.ts) and these paths go on to the service.
const localServiceTarget =
  readProfile(resolve(import.meta.dirname, '../config/local.env')).KORVATH_API_HOST ?? 'http://127.0.0.1:5280';

export default defineConfig({
  plugins: [
    react(),
    // Noise suppression: the audio-worklet module and the main-thread RNNoise handler.
    standaloneScripts({
      'rnnoise-worklet.js': resolve(import.meta.dirname, 'src/voice/noise/rnnoiseWorklet.ts'),
      'rnnoise-processor.js': resolve(import.meta.dirname, 'src/voice/noise/rnnoiseProcessor.ts'),
    }),
  ],
  define: {
    __KORVATH_PROFILE__: JSON.stringify(profile),
    __KORVATH_APP_VERSION__: JSON.stringify(appVersion),
  },
  build: {
    // The desktop shell's web engine is Chromium 102.
    target: ['chrome102', 'es2021'],
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
  },
  server: {
    host: '127.0.0.1',
    port: 5173,
    strictPort: true,
    proxy: {
      '/api': { target: localServiceTarget },
      '/hubs': { target: localServiceTarget, ws: true },
    },
  },
  preview: { host: '127.0.0.1', port: 4173, strictPort: true },
  test: {
    environment: 'jsdom',
    globals: true,
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/test/setup.ts'],
    // The suite shares two cores with builds in CI; rendering tests can take seconds there.
    testTimeout: 20_000,
  },
});
