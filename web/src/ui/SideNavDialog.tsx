import type { ReactNode } from 'react';
import { IconButton } from './IconButton';
import { Modal } from './Modal';
import './sideNavDialog.css';

export interface SideNavItem<Id extends string> {
  id: Id;
  label: string;
}

export interface SideNavDialogProps<Id extends string> {
  /** Id of the open page's title, which names the dialog. */
  labelledBy: string;
  onClose: () => void;
  closeLabel: string;
  /** Extra classes after "side-nav-dialog" (size). */
  className?: string;
  kicker: string;
  heading: ReactNode;
  body: string;
  /** Names the page list for assistive technology. */
  navLabel: string;
  items: readonly SideNavItem<Id>[];
  current: Id | null;
  onSelect: (id: Id) => void;
  children: ReactNode;
}

/** A dialog of several pages: a side column with a heading and the page buttons, and the open page. */
export function SideNavDialog<Id extends string>({
  labelledBy,
  onClose,
  closeLabel,
  className,
  kicker,
  heading,
  body,
  navLabel,
  items,
  current,
  onSelect,
  children,
}: SideNavDialogProps<Id>) {
  return (
    <Modal
      labelledBy={labelledBy}
      onDismiss={onClose}
      className={className ? `side-nav-dialog ${className}` : 'side-nav-dialog'}
    >
      <IconButton className="side-nav-dialog-close" name="closeDialog" label={closeLabel} onClick={onClose}>
        ×
      </IconButton>
      <nav className="side-nav-dialog-side" aria-label={navLabel}>
        <span className="modal-kicker">{kicker}</span>
        <strong className="side-nav-dialog-heading ellipsis">{heading}</strong>
        <p className="side-nav-dialog-body">{body}</p>
        <ul className="side-nav-dialog-nav">
          {items.map(({ id, label }) => (
            <li key={id}>
              <button
                type="button"
                className={id === current ? 'side-nav-dialog-item is-active' : 'side-nav-dialog-item'}
                aria-current={id === current ? 'page' : undefined}
                data-page={id}
                onClick={() => onSelect(id)}
              >
                {label}
              </button>
            </li>
          ))}
        </ul>
      </nav>
      <div className="side-nav-dialog-main" data-page={current ?? undefined}>
        {children}
      </div>
    </Modal>
  );
}
