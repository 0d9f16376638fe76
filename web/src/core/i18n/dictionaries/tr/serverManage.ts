import type { Dictionary } from '../../types';

export default {
  'serverManage.action.delete': 'Sunucuyu sil',
  'serverManage.action.leave': 'Sunucudan ayrıl',
  'serverManage.body.delete': 'Bu işlem geri alınamaz. Devam etmek için sunucu adını birebir yaz.',
  'serverManage.body.leave':
    'Sunucudan ayrıldığında kanallara erişimini kaybedersin. Daha sonra bir davetle geri dönebilirsin.',
  'serverManage.confirmHint': 'Devam etmek için {name} adını birebir yaz.',
  'serverManage.confirmLabel': 'Onay metni',
  'serverManage.detail.delete': 'Tüm kanallar, mesajlar ve davetler kalıcı olarak silinir.',
  'serverManage.detail.leave': 'Bu işlem sunucuyu hesabından kaldırır.',
  'serverManage.error.delete': 'Sunucu silinemedi',
  'serverManage.error.leave': 'Sunucudan ayrılınamadı',
  'serverManage.kicker': 'Sunucu',
  'serverManage.success.delete': 'Sunucu silindi',
  'serverManage.success.leave': 'Sunucudan ayrıldın',
  'serverManage.title.delete': 'Silme onayı',
  'serverManage.title.leave': 'Ayrılma onayı',
} satisfies Dictionary;
