import { useEffect, useLayoutEffect, useRef, type MouseEvent, type ReactNode, type RefObject } from 'react';
import { tabbableElements } from './focusable';
import './modal.css';

export type DismissReason = 'escape' | 'backdrop';

export interface ModalProps {
  /** Id of the element that names the dialog (its title). */
  labelledBy: string;
  describedBy?: string;
  /** Escape or a backdrop click. Escape is reported even while busy; the dialog decides. */
  onDismiss: (reason: DismissReason) => void;
  /** While true the backdrop does not close the dialog. */
  busy?: boolean;
  /** Extra classes after "modal-shell". */
  className?: string;
  /** Extra classes after "modal-backdrop". */
  backdropClassName?: string;
  /** Element to focus on open; defaults to the first tabbable element. */
  initialFocus?: RefObject<HTMLElement | null>;
  children: ReactNode;
}

// Open dialogs, innermost last: only the innermost one answers keys.
const openDialogs: HTMLElement[] = [];

/**
 * The common dialog frame: backdrop, focus moved in on open and back on close, Tab and
 * Shift+Tab kept inside, Escape and backdrop dismissal. Every dialog builds on this.
 */
export function Modal({
  labelledBy,
  describedBy,
  onDismiss,
  busy = false,
  className,
  backdropClassName,
  initialFocus,
  children,
}: ModalProps) {
  const dialogRef = useRef<HTMLDivElement>(null);
  const pressedOnBackdrop = useRef(false);
  const onDismissRef = useRef(onDismiss);
  useLayoutEffect(() => {
    onDismissRef.current = onDismiss;
  });

  useEffect(() => {
    const dialog = dialogRef.current;
    if (!dialog) return undefined;
    const returnFocusTo = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    // Children mount first; a dialog that holds an open one still ranks below it.
    const firstHeld = openDialogs.findIndex((other) => dialog.contains(other));
    openDialogs.splice(firstHeld === -1 ? openDialogs.length : firstHeld, 0, dialog);
    (initialFocus?.current ?? tabbableElements(dialog)[0] ?? dialog).focus();

    const onKeyDown = (event: KeyboardEvent) => {
      if (openDialogs[openDialogs.length - 1] !== dialog || event.defaultPrevented) return;
      if (event.key === 'Escape') {
        event.preventDefault();
        onDismissRef.current('escape');
      } else if (event.key === 'Tab') {
        keepTabInside(dialog, event);
      }
    };
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('keydown', onKeyDown);
      openDialogs.splice(openDialogs.indexOf(dialog), 1);
      if (returnFocusTo?.isConnected) returnFocusTo.focus();
    };
    // Focus handling belongs to the dialog's lifetime, not to prop changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const onBackdropMouseDown = (event: MouseEvent) => {
    pressedOnBackdrop.current = event.target === event.currentTarget;
  };
  const onBackdropClick = (event: MouseEvent) => {
    // A press that started inside the dialog and ended on the backdrop is not a dismissal.
    const onBackdrop = event.target === event.currentTarget && pressedOnBackdrop.current;
    pressedOnBackdrop.current = false;
    if (onBackdrop && !busy) onDismissRef.current('backdrop');
  };

  return (
    <div
      className={joinClasses('modal-backdrop', backdropClassName)}
      onMouseDown={onBackdropMouseDown}
      onClick={onBackdropClick}
    >
      <div
        ref={dialogRef}
        className={joinClasses('modal-shell', className)}
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        aria-describedby={describedBy}
        aria-busy={busy || undefined}
        tabIndex={-1}
      >
        {children}
      </div>
    </div>
  );
}

function keepTabInside(dialog: HTMLElement, event: KeyboardEvent): void {
  const tabbable = tabbableElements(dialog);
  const first = tabbable[0];
  const last = tabbable[tabbable.length - 1];
  const active = document.activeElement;
  if (!first || !last) {
    event.preventDefault();
    dialog.focus();
    return;
  }
  if (!(active instanceof Node) || !dialog.contains(active) || active === dialog) {
    event.preventDefault();
    (event.shiftKey ? last : first).focus();
  } else if (event.shiftKey && active === first) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && active === last) {
    event.preventDefault();
    first.focus();
  }
}

function joinClasses(base: string, extra: string | undefined): string {
  return extra ? `${base} ${extra}` : base;
}
