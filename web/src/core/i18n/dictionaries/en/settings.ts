import type { Dictionary } from '../../types';

export default {
  'settings.profile.currentVersion': 'Current version v{version}.',
  'settings.toast.updateAlreadyCurrent': 'You are already using the latest version.',
  'settings.toast.updateCheckFailed': 'Update check failed',
  'settings.toast.updateInstallFailed': 'Update installation failed',
  'settings.toast.updateInstallStarting': 'Downloading v{version}. The app will restart after installation.',
  'settings.toast.updateReady': 'v{version} is ready. You can download and install it now.',
  'settings.toast.updaterUnavailable': 'The updater is not configured yet.',
  'settings.updates.fallbackSummary': 'This release is ready to install.',
  'settings.updates.publishedAt': 'Published on {date}.',
} satisfies Dictionary;
