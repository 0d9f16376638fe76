import type { Dictionary } from '../../types';

export default {
  'inviteModal.kicker': 'Davet hattı',
  'inviteModal.manageBody': 'Standart bir bağlantı paylaşabilir ya da istersen kalıcı davet modunu açabilirsin.',
  'inviteModal.createOnlyBody':
    'Bu pencere standart 24 saatlik bir davet oluşturur. Kalıcı davetler davetleri yönetme iznini de gerektirir.',
  'inviteModal.noPermission': 'Bu sunucuda yeni davet oluşturma iznin yok.',
  'inviteModal.codeLabel': 'Kod',
  'inviteModal.preparingCode': 'Hazırlanıyor...',
  'inviteModal.expiryAt': 'Bu bağlantı {value} tarihine kadar geçerli.',
  'inviteModal.expiryUnlimited': 'Bu bağlantı kalıcı olarak etkin kalacak.',
  'inviteModal.preparingBody': 'Davet bağlantısı hazırlanıyor...',
  'inviteModal.chipUnlimited': 'Kalıcı',
  'inviteModal.chip24h': '24 saat',
  'inviteModal.maxUses': { one: '{count} kullanım', other: '{count} kullanım' },
  'inviteModal.unlimitedUses': 'Sınırsız kullanım',
  'inviteModal.toggleTitle': 'Kalıcı davet',
  'inviteModal.toggleBody':
    'Açıkken davet bağlantısının süresi dolmaz. Kapatırsan yeni bağlantı 24 saatlik oluşturulur.',
  'inviteModal.linkLabel': 'Paylaşılabilir bağlantı',
  'inviteModal.preparingLink': 'Bağlantı hazırlanıyor...',
  'inviteModal.closeWindow': 'Pencereyi kapat',
} satisfies Dictionary;
