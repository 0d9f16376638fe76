import { useCallback, useEffect, useRef, useState } from 'react';
import { platform, type Unlisten } from '../../core/platform';

/**
 * Whether the main window is maximized, kept current through the shell's resize event
 * (so maximizing by a system shortcut shows too). Failed reads keep the last state.
 * Returns the state and a function that reads it again.
 */
export function useWindowMaximized(enabled: boolean): [boolean, () => void] {
  const [isMaximized, setIsMaximized] = useState(false);
  const alive = useRef(true);
  const lastRead = useRef(0);

  const refresh = useCallback(() => {
    // Only the newest read may answer; an older one that resolves late is stale.
    const read = ++lastRead.current;
    platform.window.isMaximized().then(
      (value) => {
        if (alive.current && read === lastRead.current) setIsMaximized(value);
      },
      () => undefined,
    );
  }, []);

  useEffect(() => {
    alive.current = true;
    if (!enabled) return undefined;
    let disposed = false;
    let unlisten: Unlisten | undefined;
    refresh();
    platform.window.onResized(refresh).then(
      (stop) => {
        // The subscription may complete after the title bar is gone: drop it at once.
        if (disposed) stop();
        else unlisten = stop;
      },
      () => undefined,
    );
    return () => {
      disposed = true;
      alive.current = false;
      unlisten?.();
    };
  }, [enabled, refresh]);

  return [isMaximized, refresh];
}
