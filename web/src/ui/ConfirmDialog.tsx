import { useId, useRef, useState, type FormEvent, type ReactNode } from 'react';
import { useTranslation } from '../core/i18n';
import { Field } from './Field';
import { Modal } from './Modal';
import './confirmDialog.css';
import { Name } from './Name';

export interface ConfirmDialogProps {
  kicker?: string;
  title: string;
  body: ReactNode;
  /** The name of what is affected, shown prominently with its consequence. */
  subject?: { name: string; detail: string };
  actionLabel: string;
  danger?: boolean;
  busy: boolean;
  /** A text the user must type exactly (after trimming) before the action unlocks. */
  typedConfirmation?: { expected: string; label: string; hint: string };
  onConfirm: () => void;
  onCancel: () => void;
}

/** Confirmation of a destructive action; its busy flag locks buttons, backdrop and Escape. */
export function ConfirmDialog({
  kicker,
  title,
  body,
  subject,
  actionLabel,
  danger,
  busy,
  typedConfirmation,
  onConfirm,
  onCancel,
}: ConfirmDialogProps) {
  const { t } = useTranslation();
  const titleId = useId();
  const bodyId = useId();
  const [typed, setTyped] = useState('');
  const fieldRef = useRef<HTMLInputElement>(null);
  const unlocked = !typedConfirmation || typed.trim() === typedConfirmation.expected;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!busy && unlocked) onConfirm();
  };

  return (
    <Modal
      labelledBy={titleId}
      describedBy={bodyId}
      busy={busy}
      onDismiss={() => {
        if (!busy) onCancel();
      }}
      initialFocus={typedConfirmation ? fieldRef : undefined}
      className="confirm-dialog"
    >
      <form className="confirm-dialog-form" onSubmit={submit}>
        <header className="modal-header">
          {kicker && <span className="modal-kicker">{kicker}</span>}
          <h2 id={titleId} className="modal-title">
            {title}
          </h2>
          <p id={bodyId} className="modal-description">
            {body}
          </p>
        </header>
        {subject && (
          <div className={danger ? 'confirm-dialog-subject is-danger' : 'confirm-dialog-subject'}>
            <strong className="confirm-dialog-subject-name">
              <Name>{subject.name}</Name>
            </strong>
            <span className="confirm-dialog-subject-detail">{subject.detail}</span>
          </div>
        )}
        {typedConfirmation && (
          <Field label={typedConfirmation.label} hint={typedConfirmation.hint}>
            {(control) => (
              <input
                {...control}
                ref={fieldRef}
                className="field-input"
                value={typed}
                placeholder={typedConfirmation.expected}
                autoComplete="off"
                spellCheck={false}
                disabled={busy}
                onChange={(event) => setTyped(event.target.value)}
              />
            )}
          </Field>
        )}
        <div className="modal-actions">
          <button type="button" className="button button-ghost" onClick={onCancel} disabled={busy}>
            {t('common.cancel')}
          </button>
          <button
            type="submit"
            name="confirm"
            className={danger ? 'button button-danger' : 'button button-primary'}
            disabled={busy || !unlocked}
          >
            {busy ? t('common.processing') : actionLabel}
          </button>
        </div>
      </form>
    </Modal>
  );
}
