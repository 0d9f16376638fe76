import type { Dictionary } from '../../types';

export default {
  'directory.canResubmitAt': '{date} tarihinden sonra yeniden başvurabilirsin.',
  'directory.categoryLabel': 'Kategori',
  'directory.description': 'Sunucunu listelemek için başvur; platform ekibi başvuruyu inceler.',
  'directory.descriptionLabel': 'Kısa açıklama',
  'directory.descriptionPlaceholder': 'Sunucun ne hakkında?',
  'directory.error.loadFailed': 'Dizin durumu yüklenemedi.',
  'directory.error.submitFailed': 'Başvuru gönderilemedi.',
  'directory.error.withdrawFailed': 'Dizinden çıkılamadı.',
  'directory.resubmit': 'Yeniden başvur',
  'directory.reviewNote': 'İnceleme notu: {note}',
  'directory.status.Approved': 'Listelendi',
  'directory.status.Delisted': 'Listeden kaldırıldı',
  'directory.status.Pending': 'İnceleniyor',
  'directory.status.Rejected': 'Reddedildi',
  'directory.submit': 'Dizine başvur',
  'directory.tabTitle': 'Keşif dizini',
  'directory.tagsLabel': 'Etiketler (virgülle ayrılmış)',
  'directory.withdraw': 'Dizinden kaldır',
} satisfies Dictionary;
