/** Counts above 99 show as "99+". */
export const badgeText = (count: number): string => (count > 99 ? '99+' : String(count));

/** The home button: unread notifications plus every channel's unread count (negatives as 0). */
export const homeBadgeCount = (unreadNotifications: number, channelCounts: Record<string, number>): number =>
  Math.max(0, unreadNotifications) + Object.values(channelCounts).reduce((sum, n) => sum + Math.max(0, n || 0), 0);

/** The first letters of the first two words, upper case ("Korvath Lounge" → "KL"). */
export function initials(name: string): string {
  return name
    .split(' ')
    .filter(Boolean)
    .slice(0, 2)
    .map((word) => Array.from(word)[0] ?? '')
    .join('')
    .toLocaleUpperCase();
}
