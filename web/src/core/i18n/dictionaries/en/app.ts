import type { Dictionary } from '../../types';

export default {
  'app.handoff.failed': 'Desktop session handoff could not be completed',
  'app.invite.accepted': 'Invite accepted',
  'app.invite.alreadyOpened': 'You were already in this server, so it opened directly',
  'app.invite.openFailed': 'The invite link could not be opened',
  'app.updater.deepLinkFailed': 'Desktop links could not be initialized. Try reopening the app.',
  'app.updater.downloadFailed': 'There was a problem downloading the update. Please try again.',
  'app.updater.downloadProgress': '{downloaded} downloaded',
  'app.updater.downloadProgressWithTotal': '{downloaded} / {total} downloaded',
  'app.updater.downloading': 'Downloading the update...',
  'app.updater.errorTitle': 'The update could not be completed',
  'app.updater.finishing': 'Finishing installation. The app will restart shortly.',
  'app.updater.installingTitle': ({ version }) => (version ? `Updating Korvath · v${version}` : 'Updating Korvath'),
  'app.updater.metaChecking': 'Checking the update service',
  'app.updater.metaError': 'A newer release is mandatory, so it needs to be retried before continuing.',
  'app.updater.metaPreparing': 'Preparing download progress',
  'app.updater.metaProgress': '{value}% completed',
  'app.updater.prepareTitle': 'Preparing Korvath',
  'app.updater.skip': 'Skip and continue to the app',
  'app.updater.startupChecking': 'Checking for a new release...',
  'app.updater.updateFound': 'A new release was found. Download is starting...',
} satisfies Dictionary;
