import type { Dictionary } from '../../types';

export default {
  'externalLink.error.openFailed': 'Bağlantı açılamadı.',
  'externalLink.modal.body':
    'Bu bağlantı sizi uygulamanın dışındaki bir siteye götürecek. Gitmeden önce adresi kontrol etmeniz iyi olur.',
  'externalLink.modal.defaultTitle': 'Harici bağlantı',
  'externalLink.modal.kicker': 'Harici bağlantı',
  'externalLink.modal.open': 'Bağlantıyı aç',
  'externalLink.modal.opening': 'Açılıyor...',
  'externalLink.modal.title': "Korvath'tan ayrılıyorsunuz",
} satisfies Dictionary;
