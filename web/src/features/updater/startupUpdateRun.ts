import { getErrorMessage } from '../../core/http/errorMessage';
import { platform, type Unlisten } from '../../core/platform';
import {
  applyProgressPayload,
  checkingState,
  IDLE_UPDATE_STATE,
  releaseFoundState,
  type StartupUpdateState,
} from './startupUpdateState';

/** How long a start may wait for the update service before the app opens anyway. */
export const STARTUP_UPDATE_SAFETY_TIMEOUT_MS = 20000;

export type StartupUpdateSetter = (update: (state: StartupUpdateState) => StartupUpdateState) => void;

/** The state a run starts from: the checking screen in the shell, the open app elsewhere. */
export function initialStartupUpdateState(): StartupUpdateState {
  return platform.updater.available ? checkingState() : IDLE_UPDATE_STATE;
}

/**
 * One run of the startup update gate: check, and when a newer release exists, install it (the
 * shell restarts the app). A failed check lets the user in; a failed install asks for a retry.
 * Returns the function that ends the run; after it, nothing of this run changes the state.
 */
export function startStartupUpdateRun(setState: StartupUpdateSetter): () => void {
  if (!platform.updater.available) {
    setState(() => IDLE_UPDATE_STATE);
    return () => undefined;
  }
  let current = true;
  let releaseFound = false;
  let unlisten: Unlisten | null = null;

  const safetyTimer = setTimeout(() => {
    if (!current || releaseFound) return;
    console.warn('[app] startup updater check exceeded safety timeout, skipping');
    setState(() => IDLE_UPDATE_STATE);
  }, STARTUP_UPDATE_SAFETY_TIMEOUT_MS);

  const run = async () => {
    try {
      const stop = await platform.updater.onProgress((payload) => {
        if (current) setState((state) => applyProgressPayload(state, payload));
      });
      if (!current) return stop();
      unlisten = stop;
    } catch {
      // Without progress reports the run cannot show an install; the safety timer opens the app.
      return;
    }

    setState(() => checkingState());
    try {
      const release = await platform.updater.check();
      if (!current) return;
      if (!release) return setState(() => IDLE_UPDATE_STATE);
      releaseFound = true;
      setState(() => releaseFoundState(release));
      await platform.updater.install();
    } catch (error) {
      if (!current) return;
      if (!releaseFound) return setState(() => IDLE_UPDATE_STATE);
      // The shell's own text is not for the user; the mapping falls back to ours.
      setState((state) => ({ ...state, phase: 'error', detail: getErrorMessage(error, 'app.updater.downloadFailed') }));
    }
  };
  void run();

  return () => {
    current = false;
    clearTimeout(safetyTimer);
    unlisten?.();
  };
}
