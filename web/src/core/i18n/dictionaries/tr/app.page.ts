import type { Dictionary } from '../../types';

export default {
  'app.page.channelContent.focusKicker': 'Odak',
  'app.page.channelContent.noActiveChannel': 'Henüz aktif bir kanal yok',
  'app.page.channelContent.readyKicker': 'Hazır sahne',
  'app.page.channelContent.waitingBody': 'Orta yüzeyi açmak için sağ panelden bir metin ya da ses kanalı seç.',
  'app.page.channelContent.waitingTitle': 'Kanal seçimi bekleniyor',
  'app.page.channelPlaceholder.body': 'Metin ya da ses kanalı seçtiğinde sağ panel aynı derin su diliyle açılır.',
  'app.page.channelPlaceholder.kicker': 'Gezinme',
  'app.page.channelPlaceholder.title': 'Kanal alanı bekliyor',
  'app.page.loading.body': 'Sunucular, kanallar ve gerçek zamanlı hatlar tek bir derin su yüzeyinde toplanıyor.',
  'app.page.loading.kicker': 'Vedodar Orazira',
  'app.page.loading.status': 'Veri akışı eşitleniyor',
  'app.page.loading.title': 'Kontrol katmanı hazırlanıyor',
  'app.page.memberPlaceholder.body': 'Aktif bir sunucu seçildiğinde ekip görünümü burada açılır.',
  'app.page.memberPlaceholder.title': 'Beklemede',
  'app.page.serverFocusDefault': 'Sakin, camsı bir operasyon yüzeyi hazır.',
} satisfies Dictionary;
