import { presenceLook } from '../core/presence/presenceRules';

interface AvatarProps {
  name: string;
  url: string | null | undefined;
  size?: number;
  /** A presence value; draws the dot when given. */
  status?: string;
  statusLabel?: string;
}

/** A round picture, or the first letter of the name; optionally with a presence dot. */
export function Avatar({ name, url, size = 32, status, statusLabel }: AvatarProps) {
  const letter = (Array.from(name.trim())[0] ?? '?').toLocaleUpperCase();
  return (
    <span className="avatar" style={{ width: size, height: size, fontSize: Math.round(size * 0.42) }}>
      {url ? (
        <img src={url} alt="" className="avatar-image" />
      ) : (
        <span className="avatar-letter" aria-hidden="true">
          {letter}
        </span>
      )}
      {status !== undefined && (
        <span
          className={`avatar-status status-${presenceClass(status)}`}
          title={statusLabel}
          aria-label={statusLabel}
          role="img"
        />
      )}
    </span>
  );
}

/** The status tokens know four looks; anything else shows as offline. */
export function presenceClass(status: string): 'online' | 'idle' | 'dnd' | 'offline' {
  const key = presenceLook(status).labelKey.replace('presence.', '');
  return key === 'online' || key === 'idle' || key === 'dnd' ? key : 'offline';
}
