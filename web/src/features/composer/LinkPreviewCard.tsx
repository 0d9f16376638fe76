import type { LinkPreview } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';

function hostOf(url: string | null): string | null {
  if (!url) return null;
  try {
    return new URL(url).hostname.replace(/^www\./, '');
  } catch {
    return null;
  }
}

interface Props {
  preview: LinkPreview | null;
  loading: boolean;
  onDismiss(): void;
}

/** The card above the field; content is always text, the image only an <img>. */
export function LinkPreviewCard({ preview, loading, onDismiss }: Props) {
  const { t } = useTranslation();
  const site = preview?.siteName || hostOf(preview?.url ?? null) || t('chat.composer.linkPreview.fallbackSite');
  return (
    <div className="composer-link-card" aria-busy={loading && !preview}>
      {preview?.imageUrl ? (
        <img className="composer-link-image" src={preview.imageUrl} alt="" loading="lazy" referrerPolicy="no-referrer" />
      ) : (
        <span className="composer-link-image is-placeholder" aria-hidden="true">🔗</span>
      )}
      <div className="composer-link-text">
        {preview ? (
          <>
            <span className="composer-link-site">{site}</span>
            <span className="composer-link-title">{preview.title || site}</span>
            {preview.description && <span className="composer-link-description">{preview.description}</span>}
            {preview.url && <span className="composer-link-url">{preview.url}</span>}
          </>
        ) : (
          <>
            <span className="composer-link-title">{t('chat.composer.linkPreview.loadingTitle')}</span>
            <span className="composer-link-description">{t('chat.composer.linkPreview.loadingBody')}</span>
          </>
        )}
      </div>
      <button
        type="button"
        className="composer-icon-button composer-link-dismiss"
        aria-label={t('chat.composer.linkPreview.dismiss')}
        title={t('chat.composer.linkPreview.dismiss')}
        onClick={onDismiss}
      >
        ×
      </button>
    </div>
  );
}
