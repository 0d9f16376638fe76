import { useId, type ReactNode } from 'react';
import './form.css';

/** What a field hands its control so that the label, hint and error belong to it. */
export interface FieldControlProps {
  id: string;
  'aria-describedby': string | undefined;
  'aria-invalid': true | undefined;
}

export interface FieldProps {
  label: ReactNode;
  /** Help under the control, read out with it. */
  hint?: ReactNode;
  /** What is wrong with the value: shown under the control, read out with it, and marks it invalid. */
  error?: ReactNode;
  /** Shown at the end of the label's row (a character count). */
  counter?: ReactNode;
  /** The control's id (a form whose fields are found by id); one is made up otherwise. */
  id?: string;
  /** Extra classes after "field", for a form with a look of its own. */
  className?: string;
  /** Draws the control with the props that tie it to the label, hint and error. */
  children: (control: FieldControlProps) => ReactNode;
}

/** A labelled form control with its optional counter, hint and error. */
export function Field({ label, hint, error, counter, id, className, children }: FieldProps) {
  const madeUpId = useId();
  const controlId = id ?? madeUpId;
  const hintId = hint ? `${controlId}-hint` : undefined;
  const errorId = error ? `${controlId}-error` : undefined;
  const labelElement = (
    <label className="field-label" htmlFor={controlId}>
      {label}
    </label>
  );
  return (
    <div className={className ? `field ${className}` : 'field'}>
      {counter === undefined ? (
        labelElement
      ) : (
        <span className="field-row">
          {labelElement}
          <span className="field-counter">{counter}</span>
        </span>
      )}
      {children({
        id: controlId,
        'aria-describedby': [hintId, errorId].filter(Boolean).join(' ') || undefined,
        'aria-invalid': error ? true : undefined,
      })}
      {hint && (
        <span id={hintId} className="field-hint">
          {hint}
        </span>
      )}
      {error && (
        <span id={errorId} className="field-error" role="alert">
          {error}
        </span>
      )}
    </div>
  );
}
