import { useEffect, useRef, type RefObject } from 'react';

/**
 * Closes a popover on a press outside it (and outside its toggle button) or on Escape.
 * `pressEvent` lets the sticker picker listen to mouse presses only.
 */
export function useOutsideDismiss(
  refs: ReadonlyArray<RefObject<HTMLElement | null>>,
  onClose: () => void,
  active: boolean,
  pressEvent: 'pointerdown' | 'mousedown' = 'pointerdown',
): void {
  const close = useRef(onClose);
  close.current = onClose;
  useEffect(() => {
    if (!active) return;
    const onPress = (event: Event) => {
      const target = event.target as Node | null;
      if (target && refs.some((ref) => ref.current?.contains(target))) return;
      close.current();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      close.current();
    };
    document.addEventListener(pressEvent, onPress, true);
    document.addEventListener('keydown', onKey, true);
    return () => {
      document.removeEventListener(pressEvent, onPress, true);
      document.removeEventListener('keydown', onKey, true);
    };
  }, [active, pressEvent, refs]);
}
