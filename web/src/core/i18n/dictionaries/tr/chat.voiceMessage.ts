import type { Dictionary } from '../../types';

export default {
  'chat.voiceMessage.start': 'Sesli mesaj kaydet',
  'chat.voiceMessage.stop': 'Kaydı durdur',
  'chat.voiceMessage.cancel': 'İptal',
  'chat.voiceMessage.unsupported': 'Tarayıcınız sesli mesajları desteklemiyor.',
  'chat.voiceMessage.permissionDenied': 'Mikrofon izni reddedildi.',
} satisfies Dictionary;
