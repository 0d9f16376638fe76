/** A count as text for function entries: grouped digits, 0 when missing or unreadable. */
export function countText(value: unknown, tag: string): string {
  const n = typeof value === 'number' ? value : Number(value ?? 0);
  return (Number.isFinite(n) ? n : 0).toLocaleString(tag);
}
