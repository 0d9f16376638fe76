import type { Dictionary } from '../../types';

export default {
  'serverSidebar.addServer': 'Add server',
  'serverSidebar.homeAria': 'Korvath home space',
  'serverSidebar.menu.delete': 'Delete server',
  'serverSidebar.menu.events': 'Events',
  'serverSidebar.menu.leave': 'Leave server',
  'serverSidebar.menu.notifications': 'Notification settings',
  'serverSidebar.menu.settings': 'Server settings',
  'serverSidebar.notificationsAria': 'Open notifications',
  'serverSidebar.railAria': 'Servers',
} satisfies Dictionary;
