import { build, type Plugin } from 'vite';

/**
 * Builds scripts that must be served under fixed names at the site root as single self-contained
 * ES modules (an audio-worklet module cannot share the main bundle's chunks): emitted into the
 * build output, and compiled on request by the dev server.
 *
 *   standaloneScripts({ 'rnnoise-worklet.js': 'src/voice/noise/rnnoiseWorklet.ts' })
 */
export function standaloneScripts(entries: Record<string, string>): Plugin {
  async function compile(entry: string): Promise<string> {
    const result = await build({
      configFile: false,
      publicDir: false,
      logLevel: 'warn',
      build: {
        write: false,
        target: ['chrome102', 'es2021'],
        minify: true,
        lib: { entry, formats: ['es'], fileName: () => 'standalone.js' },
        rollupOptions: { output: { inlineDynamicImports: true } },
      },
    });
    const outputs = Array.isArray(result) ? result : [result];
    for (const output of outputs) {
      if (!('output' in output)) continue;
      const chunk = output.output.find((item) => item.type === 'chunk');
      if (chunk && 'code' in chunk) return chunk.code;
    }
    throw new Error(`no script was built from ${entry}`);
  }

  return {
    name: 'korvath-standalone-scripts',
    async generateBundle() {
      for (const [fileName, entry] of Object.entries(entries)) {
        this.emitFile({ type: 'asset', fileName, source: await compile(entry) });
      }
    },
    configureServer(server) {
      server.middlewares.use((request, response, next) => {
        const name = (request.url ?? '').split('?')[0].replace(/^\//, '');
        const entry = Object.hasOwn(entries, name) ? entries[name] : undefined;
        if (!entry) return next();
        compile(entry).then(
          (code) => {
            response.setHeader('Content-Type', 'text/javascript');
            response.end(code);
          },
          (error: unknown) => next(error),
        );
      });
    },
  };
}
