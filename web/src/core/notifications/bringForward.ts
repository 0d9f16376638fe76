import { platform } from '../platform';
import { refreshShellWindowState } from './focusState';

const attempt = async (step: () => Promise<unknown>) => {
  try {
    await step();
  } catch {
    // Each step stands alone: a refused one must not keep the window hidden.
  }
};

/** Shows the window above the others, so a notification's target is seen at once. */
export async function bringWindowForward(): Promise<void> {
  const w = platform.window;
  await attempt(async () => {
    if (await w.isMinimized()) await w.unminimize();
  });
  await attempt(() => w.show());
  await attempt(() => w.setFocus());
  await attempt(() => w.requestUserAttention());
  await attempt(() => refreshShellWindowState());
}
