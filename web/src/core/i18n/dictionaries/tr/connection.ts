import type { Dictionary } from '../../types';

export default {
  'connection.connecting': 'Bağlanıyor...',
  'connection.disconnectedBody':
    'Mesajlar ve canlı durum bilgisi duraklatıldı. Otomatik denemeler sürüyor ya da şimdi yeniden bağlanabilirsin.',
  'connection.disconnectedTitle': 'Bağlantı koptu',
  'connection.noteOffline': 'çevrimdışı',
  'connection.noteSync': 'eşitleme',
  'connection.reconnect': 'Yeniden bağlan',
  'connection.reconnectingBody': 'Canlı oturum geri yükleniyor. Odalar, mesajlar ve durum bilgileri yeniden geliyor.',
  'connection.reconnectingTitle': 'Yeniden bağlanıyor',
} satisfies Dictionary;
