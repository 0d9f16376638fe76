import { t } from '../../core/i18n';
import { isDesktopShell } from '../../core/platform';
import { saveFileThroughShell } from '../../core/platform/attachmentSave';
import { toast } from '../../core/toasts/toastStore';

// Saving media: inside the desktop shell through its download command (a save dialog), in a
// browser as a plain download.

/** The label of the save button for the host the page runs in. */
export const saveLabelKey = (): string => (isDesktopShell() ? 'timeline.media.save' : 'timeline.media.download');

/** Starts a browser download of a web URL through a temporary link. */
function browserDownload(url: string, fileName: string): void {
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.target = '_blank';
  link.rel = 'noopener noreferrer';
  link.referrerPolicy = 'no-referrer';
  document.body.appendChild(link);
  link.click();
  link.remove();
}

/**
 * Resolves the URL (an attachment's access URL is fetched first), then saves the file and tells
 * the user. Failures show the failure's own message when it has one.
 */
export async function saveMedia(resolveUrl: () => Promise<string>, fileName: string): Promise<void> {
  try {
    const url = await resolveUrl();
    const parsed = new URL(url, window.location.href);
    if (parsed.protocol !== 'http:' && parsed.protocol !== 'https:') throw new Error(t('timeline.media.saveFailed'));
    if (isDesktopShell()) {
      // The shell asks where to save and downloads there; null means the user cancelled. Its
      // rejection is its own text, which the user is not shown.
      const saved = await saveFileThroughShell(parsed.href, fileName).catch(() => {
        throw new Error(t('timeline.media.saveFailed'));
      });
      if (saved !== null) toast.success(t('timeline.media.saved'));
      return;
    }
    browserDownload(parsed.href, fileName);
    toast.success(t('timeline.media.downloadStarted'));
  } catch (error) {
    const own = error instanceof Error && error.message && !/status code|network/i.test(error.message) ? error.message : '';
    toast.error(own || t('timeline.media.saveFailed'));
  }
}
