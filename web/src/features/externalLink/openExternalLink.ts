import { platform } from '../../core/platform';
import { parseWebUrl } from './pendingLinkStore';

export const NOT_WEB_URL_MESSAGE = 'Yalnızca http veya https bağlantıları açılabilir.';

/**
 * Hands a web link to the user's browser: through the shell inside the desktop app, as
 * a new tab with no opener and no referrer in a plain browser. Rejects on any failure.
 */
export async function openExternalLink(url: string): Promise<void> {
  if (!parseWebUrl(url)) throw new Error(NOT_WEB_URL_MESSAGE);
  await platform.openExternal(url);
}
