import type { Dictionary } from '../../types';

export default {
  'app.page.channelContent.focusKicker': 'Focus',
  'app.page.channelContent.noActiveChannel': 'There is no active channel yet',
  'app.page.channelContent.readyKicker': 'Ready stage',
  'app.page.channelContent.waitingBody':
    'Select a text or voice channel from the right panel to open the center surface.',
  'app.page.channelContent.waitingTitle': 'Waiting for channel selection',
  'app.page.channelPlaceholder.body':
    'The right panel opens with the same deep-water language when you select text or voice channels.',
  'app.page.channelPlaceholder.kicker': 'Navigation',
  'app.page.channelPlaceholder.title': 'Channel area is waiting',
  'app.page.loading.body': 'Servers, channels, and real-time lines are gathering on one deep-water surface.',
  'app.page.loading.kicker': 'Vedodar Orazira',
  'app.page.loading.status': 'Synchronizing data flow',
  'app.page.loading.title': 'Preparing the control layer',
  'app.page.memberPlaceholder.body': 'Team view opens here when an active server is selected.',
  'app.page.memberPlaceholder.title': 'Standing by',
  'app.page.serverFocusDefault': 'A quiet, glassy operations surface is ready.',
} satisfies Dictionary;
