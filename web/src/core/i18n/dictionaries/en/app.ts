import type { Dictionary } from '../../types';

export default {
  'app.handoff.failed': 'Desktop session handoff could not be completed',
  'app.invite.accepted': 'Invite accepted',
  'app.invite.alreadyOpened': 'You were already in this server, so it opened directly',
  'app.invite.openFailed': 'The invite link could not be opened',
  'app.updater.deepLinkFailed': 'Desktop links could not be initialized. Try reopening the app.',
} satisfies Dictionary;
