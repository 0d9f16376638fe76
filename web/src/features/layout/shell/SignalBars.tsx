import type { SignalBadge } from './dockSignals';

const BAR_HEIGHTS = [5, 8, 11, 14];

/** Four rising bars, the first `activeBars` lit, coloured by the variant; the tooltip names it. */
export function SignalBars({ badge, name }: { badge: SignalBadge; name: string }) {
  return (
    <span
      className={`dock-badge ${badge.variant}`}
      data-badge={name}
      data-active-bars={badge.activeBars}
      title={badge.tooltip}
      role="img"
      aria-label={badge.tooltip}
    >
      {BAR_HEIGHTS.map((height, index) => (
        <span
          key={height}
          className={index < badge.activeBars ? 'dock-badge-bar is-active' : 'dock-badge-bar'}
          style={{ height }}
        />
      ))}
    </span>
  );
}
