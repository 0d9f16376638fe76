/**
 * A name someone chose — of a person, bot, server, channel, category or role — shown isolated from
 * the text around it (`<bdi>`), so right-to-left letters or direction characters in it never
 * reorder that text.
 */
export function Name({ children }: { children: string | null | undefined }) {
  return <bdi>{children}</bdi>;
}
