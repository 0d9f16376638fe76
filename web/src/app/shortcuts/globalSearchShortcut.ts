import { useEffect, useState } from 'react';
import type { KeyChord } from '../bootstrap/pageGuards';

/** Cmd/Ctrl+Shift+F. */
export function isGlobalSearchShortcut(event: KeyChord): boolean {
  return (event.ctrlKey || event.metaKey) && event.shiftKey && !event.altKey && event.key.toLowerCase() === 'f';
}

/**
 * Whether the global search overlay is open. The shortcut toggles it while signed in; signing
 * out closes it (it searches the signed-in user's servers).
 */
export function useGlobalSearchToggle(signedIn: boolean): [open: boolean, setOpen: (open: boolean) => void] {
  const [open, setOpen] = useState(false);

  useEffect(() => {
    if (!signedIn) {
      setOpen(false);
      return undefined;
    }
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isGlobalSearchShortcut(event)) return;
      event.preventDefault();
      setOpen((current) => !current);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [signedIn]);

  return [open, setOpen];
}
