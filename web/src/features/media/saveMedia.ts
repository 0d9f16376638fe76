import { t } from '../../core/i18n';
import { platform, type SaveOutcome } from '../../core/platform';
import { toast } from '../../core/toasts/toastStore';

// Saving media: inside the desktop shell through a save dialog, in a browser as a plain download.

/** The label of the save button: "Save" where the user picks the place, "Download" otherwise. */
export const saveLabelKey = (): string =>
  platform.download.asksWhereToSave ? 'timeline.media.save' : 'timeline.media.download';

/** What the user is told once the save ended; a cancelled dialog needs no word. */
const OUTCOME_TEXT: Record<SaveOutcome, string | null> = {
  saved: 'chat.fileSaved',
  started: 'chat.downloadStarted',
  cancelled: null,
};

/**
 * Resolves the URL (an attachment's access URL is fetched first), then saves the file and tells
 * the user. Failures show the failure's own message when it has one.
 */
export async function saveMedia(resolveUrl: () => Promise<string>, fileName: string): Promise<void> {
  try {
    const url = await resolveUrl();
    const parsed = new URL(url, window.location.href);
    if (parsed.protocol !== 'http:' && parsed.protocol !== 'https:') throw new Error(t('chat.fileSaveFailed'));
    // A failed save rejects with the host's own text, which the user is not shown.
    const outcome = await platform.download.save(parsed.href, fileName).catch(() => {
      throw new Error(t('chat.fileSaveFailed'));
    });
    const text = OUTCOME_TEXT[outcome];
    if (text) toast.success(t(text));
  } catch (error) {
    const own =
      error instanceof Error && error.message && !/status code|network/i.test(error.message) ? error.message : '';
    toast.error(own || t('chat.fileSaveFailed'));
  }
}
