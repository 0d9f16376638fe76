import type { Dictionary } from '../../types';

export default {
  'createServer.error.generic': 'Sunucu oluşturulurken bir sorun oluştu.',
  'createServer.error.invalidInvite': 'Davet kodu geçersiz.',
  'createServer.modal.createBody':
    'Topluluğunu sıfırdan başlat, kanallarını daha sonra sakin bir düzen içinde şekillendir.',
  'createServer.modal.createKicker': 'Yeni alan',
  'createServer.modal.createSubmit': 'Sunucu oluştur',
  'createServer.modal.createTitle': 'Sunucu oluştur',
  'createServer.modal.joinBody': 'Tek bir davet koduyla mevcut bir topluluğa bağlan.',
  'createServer.modal.joinCodeLabel': 'Davet kodu',
  'createServer.modal.joinCodePlaceholder': 'Kodu ya da bir korvath://invite/... bağlantısını yapıştır',
  'createServer.modal.joinKicker': 'Katılım paneli',
  'createServer.modal.joinSubmit': 'Sunucuya katıl',
  'createServer.modal.joinTitle': 'Bir sunucuya katıl',
  'createServer.modal.nameLabel': 'Sunucu adı',
  'createServer.modal.namePlaceholder': 'Örneğin: Derin Devre',
  'createServer.modal.tabCreate': 'Oluştur',
  'createServer.modal.tabJoin': 'Katıl',
  'createServer.modal.templateLabel': 'Şablon (isteğe bağlı)',
  'createServer.modal.templateNone': 'Boş sunucu',
  'createServer.modal.validating': 'Doğrulanıyor...',
} satisfies Dictionary;
