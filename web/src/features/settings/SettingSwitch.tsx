import { useId } from 'react';

interface SettingSwitchProps {
  title: string;
  subtitle: string;
  checked: boolean;
  disabled?: boolean;
  busy?: boolean;
  onChange: (next: boolean) => void;
}

/** One on/off preference: title and explanation beside a switch. */
export function SettingSwitch({ title, subtitle, checked, disabled, busy, onChange }: SettingSwitchProps) {
  const titleId = useId();
  const subtitleId = useId();
  return (
    <div className="settings-switch-row">
      <div className="settings-switch-text">
        <strong id={titleId}>{title}</strong>
        <span id={subtitleId}>{subtitle}</span>
      </div>
      <button
        type="button"
        role="switch"
        className="settings-switch"
        aria-checked={checked}
        aria-labelledby={titleId}
        aria-describedby={subtitleId}
        aria-busy={busy || undefined}
        disabled={disabled || busy}
        onClick={() => onChange(!checked)}
      >
        <span className="settings-switch-knob" aria-hidden="true" />
      </button>
    </div>
  );
}
