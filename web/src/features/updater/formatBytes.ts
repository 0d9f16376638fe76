const UNITS = ['B', 'KB', 'MB', 'GB'] as const;

/** "0 B", "512 B", "1.5 KB", "1.0 MB": binary steps, one decimal above bytes, GB at most. */
export function formatBytes(value: number): string {
  if (!Number.isFinite(value) || value <= 0) return '0 B';
  let amount = value;
  let unit = 0;
  while (amount >= 1024 && unit < UNITS.length - 1) {
    amount /= 1024;
    unit += 1;
  }
  return `${unit === 0 ? amount.toFixed(0) : amount.toFixed(1)} ${UNITS[unit]}`;
}
