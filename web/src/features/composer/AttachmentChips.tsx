import { useTranslation } from '../../core/i18n';
import { IconButton } from '../../ui/IconButton';
import { formatFileSize, type PendingAttachment } from './logic/attachmentRules';

interface Props {
  entries: readonly PendingAttachment[];
  disabled: boolean;
  onRemove(id: string): void;
}

export function AttachmentChips({ entries, disabled, onRemove }: Props) {
  const { t } = useTranslation();
  if (entries.length === 0) return null;
  const state = (entry: PendingAttachment) =>
    entry.status === 'uploading'
      ? t('chat.attachment.uploading')
      : entry.status === 'uploaded'
        ? t('chat.attachment.ready')
        : entry.status === 'error'
          ? (entry.error ?? t('chat.uploadFailed'))
          : null;
  return (
    <ul className="composer-attachments" aria-label={t('chat.attachmentsAria')}>
      {entries.map((entry) => {
        const status = state(entry);
        return (
          <li key={entry.id} className={`composer-attachment is-${entry.status}`}>
            {entry.previewUrl ? (
              <img className="composer-attachment-thumb" src={entry.previewUrl} alt="" />
            ) : (
              <span className="composer-attachment-thumb is-file" aria-hidden="true">
                {entry.file.type.startsWith('audio/') ? '♪' : '📄'}
              </span>
            )}
            <span className="composer-attachment-text">
              <span className="composer-attachment-name ellipsis" title={entry.file.name}>
                {entry.file.name}
              </span>
              <span className="composer-attachment-meta">
                {formatFileSize(entry.file.size)}
                {status ? ` - ${status}` : ''}
              </span>
            </span>
            <IconButton
              className="composer-icon-button"
              label={t('chat.removeAttachment')}
              disabled={disabled}
              onClick={() => onRemove(entry.id)}
            >
              ×
            </IconButton>
          </li>
        );
      })}
    </ul>
  );
}
