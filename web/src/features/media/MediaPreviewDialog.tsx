import { createPortal } from 'react-dom';
import { useEffect, useId } from 'react';
import { useTranslation } from '../../core/i18n';
import { Modal } from '../../ui/Modal';
import { saveLabelKey } from './saveMedia';

interface MediaPreviewDialogProps {
  name: string;
  /** The file size text, for attachments. */
  sizeText?: string;
  /** Null while no address is known yet. */
  src: string | null;
  onSave?(): void;
  saving?: boolean;
  onClose(): void;
}

/** An image over the whole window; the page behind does not scroll. */
export function MediaPreviewDialog({ name, sizeText, src, onSave, saving, onClose }: MediaPreviewDialogProps) {
  const { t } = useTranslation();
  const titleId = useId();

  useEffect(() => {
    const previous = document.body.style.overflow;
    document.body.style.overflow = 'hidden';
    return () => {
      document.body.style.overflow = previous;
    };
  }, []);

  // Rows sit in transformed list items; a dialog inside one would be positioned and clipped by it.
  return createPortal(
    <Modal
      labelledBy={titleId}
      onDismiss={onClose}
      className="media-preview"
      backdropClassName="media-preview-backdrop"
    >
      <header className="media-preview-toolbar">
        <div className="media-preview-name">
          <h2 id={titleId} className="ellipsis" title={name}>
            {name}
          </h2>
          {sizeText && <span className="media-preview-size">{sizeText}</span>}
        </div>
        {onSave && (
          <button type="button" className="button button-ghost" onClick={onSave} disabled={saving}>
            {saving ? t('chat.savingFile') : t(saveLabelKey())}
          </button>
        )}
        <button type="button" className="button button-ghost" onClick={onClose}>
          {t('chat.imagePreviewClose')}
        </button>
      </header>
      <div className="media-preview-stage">
        {src ? (
          <img src={src} alt={name} referrerPolicy="no-referrer" />
        ) : (
          <p className="media-preview-loading">{t('chat.imageLoading')}</p>
        )}
      </div>
    </Modal>,
    document.body,
  );
}
