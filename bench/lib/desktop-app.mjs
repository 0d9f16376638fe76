// One launch of the desktop shell for a measurement (see e2e/desktop/lib/app.js).
import { App } from '../../e2e/desktop/lib/app.js';

/** Launches the shell, resolves to body(app) and stops the shell; a failure prints its last log lines. */
export async function withApp(body) {
  const app = await App.launch();
  try {
    return await body(app);
  } catch (error) {
    console.error(`--- shell output (last lines) ---\n${app.tail(40)}`);
    throw error;
  } finally {
    await app.stop();
  }
}
