import type { Dictionary } from '../../types';

export default {
  'serverSidebar.addServer': 'Sunucu ekle',
  'serverSidebar.homeAria': 'Korvath ana alanı',
  'serverSidebar.menu.delete': 'Sunucuyu sil',
  'serverSidebar.menu.events': 'Etkinlikler',
  'serverSidebar.menu.leave': 'Sunucudan ayrıl',
  'serverSidebar.menu.notifications': 'Bildirim ayarları',
  'serverSidebar.menu.settings': 'Sunucu ayarları',
  'serverSidebar.notificationsAria': 'Bildirimleri aç',
  'serverSidebar.railAria': 'Sunucular',
} satisfies Dictionary;
