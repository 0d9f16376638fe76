import type { Platform, Unlisten } from '../../core/platform';
import { firstDeepLinkCodes, type LinkCodes } from './linkCodes';

/**
 * Feeds the host's deep links to `onCodes`: first subscribes to later open requests, then
 * reads the links the app was started with (subscribing first loses none in between).
 * Rejects when either step fails; a subscription already made is kept and returned through
 * `onSubscribed` so the caller can still end it.
 */
export async function followDeepLinks(
  host: Pick<Platform, 'deepLinks'>,
  onCodes: (codes: LinkCodes) => void,
  onSubscribed: (unlisten: Unlisten) => void,
): Promise<void> {
  const deliver = (links: string[]) => onCodes(firstDeepLinkCodes(links));
  onSubscribed(await host.deepLinks.onNewLinks(deliver));
  deliver(await host.deepLinks.startupLinks());
}
