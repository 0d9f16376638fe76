import { useCallback, useEffect, useState } from 'react';
import { IDLE_UPDATE_STATE, type StartupUpdateState } from './startupUpdateState';
import { initialStartupUpdateState, startStartupUpdateRun } from './startupUpdateRun';

export interface StartupUpdateGate {
  state: StartupUpdateState;
  /** Ends the current run and starts a new one (offered in `error`). */
  retry: () => void;
  /** Opens the app; the run goes on, so a release it finds still brings the screen back. */
  skip: () => void;
}

/** The app root's startup update gate: one run per mount and per retry. */
export function useStartupUpdateGate(): StartupUpdateGate {
  const [state, setState] = useState<StartupUpdateState>(initialStartupUpdateState);
  const [retryCount, setRetryCount] = useState(0);

  useEffect(() => startStartupUpdateRun(setState), [retryCount]);

  const retry = useCallback(() => setRetryCount((count) => count + 1), []);
  const skip = useCallback(() => setState(IDLE_UPDATE_STATE), []);
  return { state, retry, skip };
}
