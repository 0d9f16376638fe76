import { getErrorMessage } from '../../core/http/errorMessage';
import { formatLongDate, t } from '../../core/i18n';
import { platform, type AppUpdateInfo } from '../../core/platform';
import { create } from '../../core/store';
import { toast } from '../../core/toasts/toastStore';
import { APP_VERSION } from '../../core/appVersion';

interface SettingsUpdateState {
  /** The newer release the last check found, kept for display until the app restarts. */
  availableUpdate: AppUpdateInfo | null;
  /** A check is in flight. */
  checking: boolean;
  /** An installation is in flight (on success the app restarts). */
  installing: boolean;
}

export const useSettingsUpdateStore = create<SettingsUpdateState>()(() => ({
  availableUpdate: null,
  checking: false,
  installing: false,
}));

/** The settings page's "check for updates". */
export async function checkForUpdatesFromSettings(): Promise<void> {
  if (!platform.updater.available) {
    toast.info(t('settings.toast.updaterUnavailable'));
    return;
  }
  const store = useSettingsUpdateStore;
  if (store.getState().checking) return;
  store.setState({ checking: true });
  try {
    const release = await platform.updater.check();
    if (!release) {
      store.setState({ availableUpdate: null });
      toast.success(t('settings.toast.updateAlreadyCurrent'));
    } else {
      store.setState({ availableUpdate: release });
      toast.info(t('settings.toast.updateReady', { version: release.version }));
    }
  } catch (error) {
    toast.error(getErrorMessage(error, 'settings.toast.updateCheckFailed'));
  } finally {
    store.setState({ checking: false });
  }
}

/** The settings page's "install", offered once a check kept a release. */
export async function installUpdateFromSettings(): Promise<void> {
  const store = useSettingsUpdateStore;
  const { availableUpdate, installing } = store.getState();
  if (!availableUpdate || installing) return;
  store.setState({ installing: true });
  toast.info(t('settings.toast.updateInstallStarting', { version: availableUpdate.version }));
  try {
    await platform.updater.install();
  } catch (error) {
    toast.error(getErrorMessage(error, 'settings.toast.updateInstallFailed'));
    store.setState({ installing: false });
  }
}

/** "Current version v0.1.9.": the version this build was made with, not asked of the shell. */
export function currentVersionText(): string {
  return t('settings.profile.currentVersion', { version: APP_VERSION });
}

// The shell writes publication times as "2025-01-15 9:05:00.0 +00:00:00".
const SHELL_TIME = /^(\d{4}-\d{2}-\d{2}) (\d{1,2}):(\d{2}):(\d{2})(?:\.(\d+))? ([+-]\d{2}):(\d{2}):\d{2}$/;

/** The publication time as a date, when the text holds one. */
export function parsePublicationDate(text: string): Date | null {
  const match = SHELL_TIME.exec(text.trim());
  const iso = match
    ? `${match[1]}T${match[2].padStart(2, '0')}:${match[3]}:${match[4]}.${(match[5] ?? '0').padEnd(3, '0').slice(0, 3)}${match[6]}:${match[7]}`
    : text;
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** The kept release in a line or two: when it was published and its notes. */
export function releaseSummary(release: AppUpdateInfo): string {
  const parts: string[] = [];
  if (release.pubDate) {
    const date = parsePublicationDate(release.pubDate);
    parts.push(t('settings.updates.publishedAt', { date: date ? formatLongDate(date) : release.pubDate }));
  }
  const notes = release.notes?.trim();
  if (notes) parts.push(notes);
  return parts.length > 0 ? parts.join(' ') : t('settings.updates.fallbackSummary');
}
