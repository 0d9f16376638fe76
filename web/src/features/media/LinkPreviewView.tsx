import { useState } from 'react';
import { requestLinkOpen } from '../externalLink';
import type { LinkPreview } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import { LaunchIcon, LinkIcon } from '../../ui/icons';
import { MediaPreviewDialog } from './MediaPreviewDialog';
import { embedFileName, hostWithoutWww, isGifMediaUrl, isMediaEmbed, isTrustedMediaUrl } from './mediaRules';
import { SaveMenu } from './SaveMenu';
import { saveMedia } from './saveMedia';

/** A link preview: the image itself for GIFs and direct images from trusted hosts, else a text card. */
export function LinkPreviewView({ preview }: { preview: LinkPreview }) {
  return isMediaEmbed(preview) ? <MediaEmbed preview={preview} /> : <LinkPreviewCard preview={preview} />;
}

function MediaEmbed({ preview }: { preview: LinkPreview }) {
  const { t } = useTranslation();
  const imageUrl = preview.imageUrl ?? '';
  const title = preview.title || embedFileName(imageUrl, preview.title);
  const [open, setOpen] = useState(false);
  const [menu, setMenu] = useState<{ x: number; y: number } | null>(null);
  // Saving is offered only for the GIF provider's media.
  const save = isGifMediaUrl(imageUrl)
    ? () => void saveMedia(async () => imageUrl, embedFileName(imageUrl, preview.title))
    : undefined;
  return (
    <>
      <button
        type="button"
        className="media-embed"
        aria-label={t('chat.imagePreviewButtonAria', { fileName: title })}
        onClick={() => setOpen(true)}
        onContextMenu={(e) => {
          if (!save) return;
          e.preventDefault();
          setMenu({ x: e.clientX, y: e.clientY });
        }}
      >
        <img src={imageUrl} alt={title} loading="lazy" referrerPolicy="no-referrer" />
      </button>
      {menu && save && <SaveMenu position={menu} label={title} onSave={save} onClose={() => setMenu(null)} />}
      {open && <MediaPreviewDialog name={title} src={imageUrl} onSave={save} onClose={() => setOpen(false)} />}
    </>
  );
}

/** The card also serves the composer (with a dismiss button there) and shows a loading state. */
export function LinkPreviewCard({
  preview,
  loading,
  onDismiss,
  dismissLabel,
}: {
  preview: LinkPreview;
  loading?: boolean;
  onDismiss?(): void;
  dismissLabel?: string;
}) {
  const { t } = useTranslation();
  if (loading) {
    return (
      <div className="link-card is-loading" aria-busy="true">
        <span className="link-card-thumb" aria-hidden="true">
          <LinkIcon size={22} />
        </span>
        <span className="link-card-copy">
          <strong>{t('chat.linkPreview.loadingTitle')}</strong>
          <span className="link-card-description">{t('chat.linkPreview.loadingBody')}</span>
        </span>
      </div>
    );
  }
  const url = preview.url ?? '';
  const site = preview.siteName || hostWithoutWww(url) || t('chat.linkPreview.fallbackSite');
  const image = isTrustedMediaUrl(preview.imageUrl) ? preview.imageUrl : null;
  return (
    <div className="link-card-wrap">
      <button
        type="button"
        className="link-card"
        aria-label={t('timeline.preview.open', { url })}
        onClick={() => requestLinkOpen(url, preview.title ?? site)}
      >
        <span className="link-card-copy">
          <span className="link-card-site">{site}</span>
          <strong className="link-card-title">{preview.title || site}</strong>
          {preview.description && <span className="link-card-description">{preview.description}</span>}
          <span className="link-card-url">
            <span className="ellipsis">{url}</span>
            <LaunchIcon size={14} />
          </span>
        </span>
        <span className="link-card-thumb" aria-hidden="true">
          {image ? <img src={image} alt="" loading="lazy" referrerPolicy="no-referrer" /> : <LinkIcon size={22} />}
        </span>
      </button>
      {onDismiss && (
        <button type="button" className="link-card-dismiss" onClick={onDismiss} aria-label={dismissLabel}>
          ×
        </button>
      )}
    </div>
  );
}
