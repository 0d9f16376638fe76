import type { Platform, Unlisten } from '../../core/platform';
import { firstDeepLinkCodes, type LinkCodes } from './linkCodes';

export const DEEP_LINK_EVENT = 'deep_link:new_url';
export const CURRENT_DEEP_LINKS = 'deep_link:get_current';

/**
 * Feeds the shell's deep links to `onCodes`: first subscribes to later open requests, then
 * reads the links the app was started with (subscribing first loses none in between).
 * Rejects when either step fails; a subscription already made is kept and returned through
 * `onSubscribed` so the caller can still end it.
 */
export async function followDesktopLinks(
  host: Pick<Platform, 'invoke' | 'listen'>,
  onCodes: (codes: LinkCodes) => void,
  onSubscribed: (unlisten: Unlisten) => void,
): Promise<void> {
  const deliver = (links: unknown) => onCodes(firstDeepLinkCodes(Array.isArray(links) ? links : null));
  onSubscribed(await host.listen<unknown>(DEEP_LINK_EVENT, deliver));
  deliver(await host.invoke<unknown>(CURRENT_DEEP_LINKS));
}
