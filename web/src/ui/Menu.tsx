import { FloatingFocusManager, FloatingPortal } from '@floating-ui/react';
import { createContext, useContext, useLayoutEffect, useRef, type KeyboardEvent, type ReactNode } from 'react';
import { menuAtPointLayout, menuUnderElementLayout, useAnchoredPosition, type Point } from './placement';
import { useLightDismiss } from './useLightDismiss';
import './menu.css';

/** Where a menu opens: at the pointer (context menus) or under an element (menu buttons). */
export type MenuAnchor = Point | HTMLElement;

export interface MenuProps {
  anchor: MenuAnchor;
  /** Names the menu for assistive technology. */
  label: string;
  onClose: () => void;
  className?: string;
  children: ReactNode;
}

const CloseContext = createContext<() => void>(() => undefined);

const ITEM_SELECTOR =
  '[role="menuitem"]:not(:disabled), [role="menuitemradio"]:not(:disabled), [role="menuitemcheckbox"]:not(:disabled)';

/**
 * The one menu of the app: kept inside the window, closed by a press outside, Escape, a window
 * resize, blur or any scroll outside it; arrow keys move between entries and focus returns on close.
 */
export function Menu({ anchor, label, onClose, className, children }: MenuProps) {
  const onCloseRef = useRef(onClose);
  useLayoutEffect(() => {
    onCloseRef.current = onClose;
  });
  const isElement = anchor instanceof HTMLElement;
  const { refs, floatingStyles, context } = useAnchoredPosition(
    anchor,
    isElement ? menuUnderElementLayout : menuAtPointLayout,
    (open) => {
      if (!open) onCloseRef.current();
    },
  );
  useLightDismiss({
    inside: isElement ? [refs.floating, anchor] : [refs.floating],
    onDismiss: onClose,
    escape: 'stopHere',
    alsoOn: ['resize', 'blur', 'scroll'],
  });

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const items = Array.from(event.currentTarget.querySelectorAll<HTMLElement>(ITEM_SELECTOR));
    if (items.length === 0) return;
    const at = items.indexOf(document.activeElement as HTMLElement);
    const focus = (index: number) => items[(index + items.length) % items.length]?.focus();
    if (event.key === 'ArrowDown') focus(at + 1);
    else if (event.key === 'ArrowUp') focus(at < 0 ? items.length - 1 : at - 1);
    else if (event.key === 'Home') focus(0);
    else if (event.key === 'End') focus(items.length - 1);
    else if (event.key === 'Tab') onCloseRef.current();
    else return;
    event.preventDefault();
  };

  return (
    <FloatingPortal>
      <FloatingFocusManager context={context} initialFocus={0} modal={false}>
        <div
          ref={refs.setFloating}
          style={floatingStyles}
          className={className ? `menu ${className}` : 'menu'}
          role="menu"
          aria-label={label}
          onKeyDown={onKeyDown}
          onContextMenu={(event) => event.preventDefault()}
        >
          <CloseContext.Provider value={onClose}>{children}</CloseContext.Provider>
        </div>
      </FloatingFocusManager>
    </FloatingPortal>
  );
}

export interface MenuItemProps {
  onSelect: () => void;
  disabled?: boolean;
  danger?: boolean;
  /** Leaves the menu open after the choice (the choice shows its own progress). */
  keepOpen?: boolean;
  /** A check mark for choices (radio-like entries). */
  checked?: boolean;
  icon?: ReactNode;
  hint?: ReactNode;
  children: ReactNode;
}

export function MenuItem({ onSelect, disabled, danger, keepOpen, checked, icon, hint, children }: MenuItemProps) {
  const close = useContext(CloseContext);
  const classes = ['menu-item', danger ? 'is-danger' : '', checked ? 'is-checked' : ''].filter(Boolean).join(' ');
  return (
    <button
      type="button"
      role={checked === undefined ? 'menuitem' : 'menuitemradio'}
      aria-checked={checked}
      className={classes}
      disabled={disabled}
      tabIndex={-1}
      onClick={() => {
        if (!keepOpen) close();
        onSelect();
      }}
    >
      {icon !== undefined && (
        <span className="menu-item-icon" aria-hidden="true">
          {icon}
        </span>
      )}
      <span className="menu-item-label ellipsis">{children}</span>
      {hint !== undefined && <span className="menu-item-hint">{hint}</span>}
      {checked && (
        <span className="menu-item-check" aria-hidden="true">
          ✓
        </span>
      )}
    </button>
  );
}

export function MenuSeparator() {
  return <div className="menu-separator" role="separator" />;
}

/** A titled group of entries ("Notifications", "Mute for…"). */
export function MenuSection({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="menu-section" role="group" aria-label={label}>
      <div className="menu-section-label" aria-hidden="true">
        {label}
      </div>
      {children}
    </div>
  );
}

/** Free content inside a menu (a volume slider, a note). */
export function MenuPanel({ children }: { children: ReactNode }) {
  return <div className="menu-panel">{children}</div>;
}
