import type { ReactNode } from 'react';
import { SettingsSection } from './SettingsSection';

interface RadioChoicesProps<V extends string | number> {
  title: string;
  text?: string;
  /** Classes of the group and of each choice ("is-selected" is added to the chosen one). */
  groupClass: string;
  itemClass: string;
  values: readonly V[];
  current: V;
  disabled?: boolean;
  onChoose: (value: V) => void;
  /** Test hook attribute naming the value on each choice. */
  dataName: string;
  children: (value: V) => ReactNode;
}

/** A settings card holding one choice among a few, each drawn by `children`. */
export function RadioChoices<V extends string | number>({
  title,
  text,
  groupClass,
  itemClass,
  values,
  current,
  disabled,
  onChoose,
  dataName,
  children,
}: RadioChoicesProps<V>) {
  return (
    <div className="settings-card">
      <SettingsSection title={title} text={text}>
        <div className={groupClass} role="radiogroup" aria-label={title}>
          {values.map((value) => (
            <button
              key={value}
              type="button"
              role="radio"
              aria-checked={current === value}
              className={current === value ? `${itemClass} is-selected` : itemClass}
              disabled={disabled}
              {...{ [`data-${dataName}`]: value }}
              onClick={() => onChoose(value)}
            >
              {children(value)}
            </button>
          ))}
        </div>
      </SettingsSection>
    </div>
  );
}
