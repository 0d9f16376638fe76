import { t } from '../../core/i18n';
import { formatBytes } from './formatBytes';
import type { AppUpdateInfo, AppUpdateProgressPayload } from '../../core/platform';

export type StartupUpdatePhase = 'checking' | 'downloading' | 'error' | 'idle';

/** What the startup update screen shows; `idle` lets the normal screens through. */
export interface StartupUpdateState {
  phase: StartupUpdatePhase;
  /** The release being installed. */
  version: string | null;
  /** The line under the title. */
  detail: string;
  /** 0..1; null draws an indeterminate bar. */
  progress: number | null;
  downloadedBytes: number;
  /** Total size when the download announced it. */
  totalBytes: number | null;
}

export const IDLE_UPDATE_STATE: StartupUpdateState = Object.freeze({
  phase: 'idle',
  version: null,
  detail: '',
  progress: null,
  downloadedBytes: 0,
  totalBytes: null,
});

export function checkingState(): StartupUpdateState {
  return { ...IDLE_UPDATE_STATE, phase: 'checking', detail: t('app.updater.startupChecking') };
}

/** A newer release was found and its download is about to start. */
export function releaseFoundState(release: AppUpdateInfo): StartupUpdateState {
  const notes = release.notes?.trim() ?? '';
  return {
    phase: 'downloading',
    version: release.version,
    detail: notes || t('app.updater.updateFound'),
    progress: 0,
    downloadedBytes: 0,
    totalBytes: null,
  };
}

/** The state after one progress report of the shell. */
export function applyProgressPayload(state: StartupUpdateState, payload: AppUpdateProgressPayload): StartupUpdateState {
  switch (payload.kind) {
    case 'started':
      return {
        ...state,
        phase: 'downloading',
        version: payload.version,
        detail: t('app.updater.downloading'),
        progress: 0,
        downloadedBytes: 0,
        totalBytes: payload.contentLength,
      };
    case 'progress': {
      const downloaded = payload.downloadedBytes ?? state.downloadedBytes;
      const total = payload.contentLength ?? state.totalBytes;
      const known = total !== null && total > 0;
      return {
        ...state,
        phase: 'downloading',
        version: payload.version ?? state.version,
        downloadedBytes: downloaded,
        totalBytes: total,
        progress: known ? Math.min(downloaded / total, 1) : null,
        detail: known
          ? t('app.updater.downloadProgressWithTotal', {
              downloaded: formatBytes(downloaded),
              total: formatBytes(total),
            })
          : t('app.updater.downloadProgress', { downloaded: formatBytes(downloaded) }),
      };
    }
    case 'finished':
      return {
        ...state,
        phase: 'downloading',
        version: payload.version ?? state.version,
        progress: 1,
        detail: t('app.updater.finishing'),
      };
    default:
      return state;
  }
}

/** Rounded percentage of a known progress. */
export function progressPercent(progress: number): number {
  return Math.round(progress * 100);
}
