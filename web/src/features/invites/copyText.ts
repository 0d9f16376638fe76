import { useCallback, useEffect, useRef, useState } from 'react';

/** Puts text on the system clipboard; the older command stands in where the clipboard API is missing. */
export async function copyText(text: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
    return;
  } catch {
    // Falls through to the command below.
  }
  const area = document.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.style.position = 'fixed';
  area.style.opacity = '0';
  document.body.append(area);
  area.select();
  try {
    if (!document.execCommand('copy')) throw new Error('copy refused');
  } finally {
    area.remove();
  }
}

export const COPIED_FOR_MS = 2000;

/** Copy buttons that each read "Copied" for two seconds after they were pressed. */
export function useCopyButtons(): { copied: (id: string) => boolean; copy: (id: string, text: string) => void } {
  const [shown, setShown] = useState<ReadonlySet<string>>(new Set());
  const timers = useRef(new Map<string, ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const running = timers.current;
    return () => running.forEach((timer) => clearTimeout(timer));
  }, []);

  const copy = useCallback((id: string, text: string) => {
    copyText(text).then(
      () => {
        clearTimeout(timers.current.get(id));
        setShown((s) => new Set(s).add(id));
        timers.current.set(
          id,
          setTimeout(() => {
            timers.current.delete(id);
            setShown((s) => {
              const next = new Set(s);
              next.delete(id);
              return next;
            });
          }, COPIED_FOR_MS),
        );
      },
      (error: unknown) => console.warn('[invites] copying failed', error),
    );
  }, []);

  return { copied: useCallback((id: string) => shown.has(id), [shown]), copy };
}
