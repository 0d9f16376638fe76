import { useEffect, useLayoutEffect, useRef, type RefObject } from 'react';

/** Who else hears the Escape that closed a popup. */
export type EscapeReach =
  /** Everyone: the key goes on untouched. */
  | 'passOn'
  /** No one after it: stopped and marked handled, so a dialog listening on the document stays open. */
  | 'stopHere'
  /** No one at all: taken before the focused element sees it (text being typed keeps its own Escape handling out). */
  | 'takeFirst';

/** Changes of the window that also close a popup; a scroll counts only outside it. */
export type WindowChange = 'blur' | 'resize' | 'scroll';

export interface LightDismissOptions {
  /** Presses inside these keep the popup open: the popup itself and, where it has one, the button that toggles it. */
  inside: ReadonlyArray<RefObject<Element | null> | Element | null>;
  onDismiss: () => void;
  /** Listens only while true. */
  enabled?: boolean;
  /** The press that counts, heard before the page's own handlers; 'mousedown' ignores touch and pen presses. */
  pressEvent?: 'pointerdown' | 'mousedown';
  escape?: EscapeReach;
  alsoOn?: readonly WindowChange[];
}

/**
 * Closes a popup (menu, picker, popout) on a press outside it and on Escape, and optionally when the
 * window loses focus, is resized or scrolls outside it.
 */
export function useLightDismiss({
  inside,
  onDismiss,
  enabled = true,
  pressEvent = 'pointerdown',
  escape = 'passOn',
  alsoOn = [],
}: LightDismissOptions): void {
  // Read when an event comes, so callers may pass new arrays and callbacks on every render.
  const latest = useRef({ inside, onDismiss });
  useLayoutEffect(() => {
    latest.current = { inside, onDismiss };
  });
  const windowChanges = alsoOn.join(' ');

  useEffect(() => {
    if (!enabled) return undefined;
    const dismiss = () => latest.current.onDismiss();
    const isInside = (target: EventTarget | null) =>
      target instanceof Node &&
      latest.current.inside.some((entry) => {
        const element = entry && 'current' in entry ? entry.current : entry;
        return element?.contains(target) ?? false;
      });
    const onOutside = (event: Event) => {
      if (!isInside(event.target)) dismiss();
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      if (escape !== 'passOn') {
        event.preventDefault();
        event.stopPropagation();
      }
      dismiss();
    };
    const escapeFirst = escape === 'takeFirst';
    const changes = new Set(windowChanges.split(' '));

    document.addEventListener(pressEvent, onOutside, true);
    document.addEventListener('keydown', onKeyDown, escapeFirst);
    if (changes.has('blur')) window.addEventListener('blur', dismiss);
    if (changes.has('resize')) window.addEventListener('resize', dismiss);
    if (changes.has('scroll')) window.addEventListener('scroll', onOutside, true);
    return () => {
      document.removeEventListener(pressEvent, onOutside, true);
      document.removeEventListener('keydown', onKeyDown, escapeFirst);
      window.removeEventListener('blur', dismiss);
      window.removeEventListener('resize', dismiss);
      window.removeEventListener('scroll', onOutside, true);
    };
  }, [enabled, pressEvent, escape, windowChanges]);
}
