import { isDesktopShell, platform } from '../../core/platform';
import { parseWebUrl } from './pendingLinkStore';

export const NOT_WEB_URL_MESSAGE = 'Yalnızca http veya https bağlantıları açılabilir.';
export const POPUP_BLOCKED_MESSAGE = 'Bağlantı açılamadı. Tarayıcı açılır pencereleri engelliyor olabilir.';

/**
 * Hands a web link to the user's browser: through the shell inside the desktop app, as
 * a new tab with no opener and no referrer in a plain browser. Rejects on any failure.
 */
export async function openExternalLink(url: string): Promise<void> {
  if (!parseWebUrl(url)) throw new Error(NOT_WEB_URL_MESSAGE);
  if (isDesktopShell()) {
    await platform.invoke('open_external_url', { url });
    return;
  }
  openInNewTab(url);
}

/**
 * `window.open(url, '_blank', 'noopener,noreferrer')` always returns null, so a blocked
 * pop-up could not be told from a success. Open an empty tab instead (null now really
 * means "blocked"), cut it loose from this page, then navigate it through a
 * rel="noreferrer" link so the site learns nothing about where the user came from.
 */
function openInNewTab(url: string): void {
  const opened = window.open('', '_blank');
  if (!opened) throw new Error(POPUP_BLOCKED_MESSAGE);
  opened.opener = null;
  try {
    const link = opened.document.createElement('a');
    link.href = url;
    link.rel = 'noreferrer';
    opened.document.body.appendChild(link);
    link.click();
  } catch {
    opened.location.replace(url);
  }
}
