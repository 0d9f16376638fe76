import type { ReactNode } from 'react';

/** A titled block of one settings page. */
export function SettingsSection({
  title,
  text,
  aside,
  children,
}: {
  title: string;
  text?: string;
  aside?: ReactNode;
  children?: ReactNode;
}) {
  return (
    <section className="settings-section">
      <header className="settings-section-header">
        <h3 className="settings-section-title">{title}</h3>
        {aside}
      </header>
      {text && <p className="settings-section-text">{text}</p>}
      {children}
    </section>
  );
}
