import { isDesktopShell, platform, type Unlisten } from '../../core/platform';

/** A newer release as the shell describes it. */
export interface AppUpdateInfo {
  version: string;
  currentVersion: string;
  notes: string | null;
  /** e.g. "2025-01-15 9:05:00.0 +00:00:00" */
  pubDate: string | null;
}

/** One report of the shell's download and installation. */
export interface AppUpdateProgressPayload {
  kind: 'started' | 'progress' | 'finished' | 'error' | string;
  version: string | null;
  contentLength: number | null;
  chunkLength: number | null;
  downloadedBytes: number | null;
}

export const UPDATER_PROGRESS_EVENT = 'korvath://updater-progress';
const DESKTOP_ONLY = 'Updater yalnızca masaüstü uygulamasında çalışır.';

function requireDesktop(): void {
  if (!isDesktopShell()) throw new Error(DESKTOP_ONLY);
}

/** The newer release, or null when this build is current. */
export async function checkForAppUpdate(): Promise<AppUpdateInfo | null> {
  requireDesktop();
  return (await platform.invoke<AppUpdateInfo | null>('check_for_app_update')) ?? null;
}

/** Downloads, verifies and installs the newer release; on success the app restarts instead of returning. */
export async function installAppUpdate(): Promise<void> {
  requireDesktop();
  await platform.invoke('install_app_update');
}

/** Passes on each progress report; outside the shell there is nothing to hear. */
export async function subscribeToUpdateProgress(handler: (payload: AppUpdateProgressPayload) => void): Promise<Unlisten> {
  if (!isDesktopShell()) return () => undefined;
  return platform.listen<AppUpdateProgressPayload>(UPDATER_PROGRESS_EVENT, handler);
}
