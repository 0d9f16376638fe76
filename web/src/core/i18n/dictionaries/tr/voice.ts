import type { Dictionary } from '../../types';

export default {
  'voice.service.channelJoinFailed': 'Ses kanalına katılınamadı.',
  'voice.service.conversationJoinFailed': 'Sesli sohbete katılınamadı.',
  'voice.service.joinMicFailed':
    'Ses kanalına katıldın ama mikrofon açılamadı. Windows kullanıyorsan sistem gizlilik ayarlarında masaüstü uygulamasının mikrofon erişimini kontrol et.',
  'voice.service.joinNoSpeak': 'Ses kanalına katıldın. Bu kanalda konuşma iznin yok.',
  'voice.service.noSpeakPermission': 'Bu kanalda konuşma iznin yok. Yalnızca dinleyici olarak kalabilirsin.',
  'voice.service.outputDeviceFailed': 'Seçilen ses çıkış cihazı uygulanamadı; varsayılan cihaz kullanılıyor.',
  'voice.service.serverMutedBlocked':
    'Bu sunucuda sunucu tarafından susturuldun. Dinleyebilirsin ama mikrofonunu açamazsın.',
  'voice.service.serverMutedStillListening': 'Bu sunucuda sunucu tarafından susturuldun. Dinlemeye devam edebilirsin.',
  'voice.service.noMicrophone': 'Mikrofon bulunamadı — dinleyebilirsin; diğerleri seni duyamaz.',
  'voice.service.connectionLost': 'Ses kanalıyla bağlantı koptu.',
  'voice.dock.mute': 'Mikrofonu kapat',
  'voice.dock.unmute': 'Mikrofonu aç',
  'voice.dock.deafen': 'Sesi kapat',
  'voice.dock.undeafen': 'Sesi aç',
  'voice.dock.leave': 'Ses kanalından ayrıl',
  'voice.dock.microphoneUnavailable': 'Mikrofon kullanılamıyor',
  'voice.location.unnamedCall': 'Sesli sohbet',
  'voice.dock.controls': 'Ses kontrolleri',
} satisfies Dictionary;
