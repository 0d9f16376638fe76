import type { Dictionary } from '../../types';

export default {
  'layout.center.announcementKicker': 'Duyuru kanalı',
  'layout.center.forumKicker': 'Forum',
  'layout.center.stageKicker': 'Sahne',
  'layout.center.textKicker': 'Metin kanalı',
  'layout.center.voiceBody':
    'Katılmak için kanal listesinden odayı seç. Odadakiler orada, odanın adının altında görünür.',
  'layout.center.voiceJoinedBody':
    'Bu odadasın. Mikrofonu kapatma, sesi kapatma ve ayrılma düğmeleri kanal listesinin altında, adının yanında.',
  'layout.center.voiceListeningBody':
    'Bu odada dinleyici olarak bulunuyorsun: mikrofon kullanılmıyor, bu yüzden diğerleri seni duyamaz. Sesi kapatma ve ayrılma düğmeleri kanal listesinin altında, adının yanında.',
  'layout.center.voiceKicker': 'Ses odası',
  'layout.center.welcomeBody': 'Kanalın başlangıcı burası. Mesajlar burada toplanacak.',
  'layout.center.welcomeTitle': '#{name} kanalına hoş geldin',
  'layout.dock.aria': 'Hesabın',
  'layout.mainAria': 'Kanal içeriği',
  'layout.membersAria': 'Üye listesi',
  'layout.dock.editProfile': 'Profili düzenle',
  'layout.dock.screenShare': 'Ekran paylaşımı',
  'layout.dock.profile': 'Profil',
  'layout.dock.presenceAria': 'Durum: {status}',
  'layout.dock.ping': 'Ping',
  'layout.dock.ping.offline': 'bağlantı yok',
  'layout.dock.ping.connecting': 'bağlanıyor',
  'layout.dock.voice.server': 'Ses sunucusu',
  'layout.dock.voice.call': 'Sesli sohbet',
  'layout.dock.voice.notConnected': 'bağlı değil',
  'layout.dock.voice.connecting': 'bağlanıyor',
  'layout.dock.voice.excellent': 'çok iyi',
  'layout.dock.voice.good': 'iyi',
  'layout.dock.voice.poor': 'zayıf',
  'layout.dock.voice.lost': 'bağlantı koptu',
  'layout.dock.voice.measuring': 'ölçülüyor',
} satisfies Dictionary;
