import { useEffect, useRef, useState } from 'react';
import { useTranslation } from '../../core/i18n';
import { toast } from '../../core/toasts/toastStore';
import { LaunchIcon, LinkIcon } from '../../ui/icons';
import { Modal } from '../../ui/Modal';
import { openExternalLink } from './openExternalLink';
import { usePendingLinkStore, type PendingLink } from './pendingLinkStore';
import './externalLink.css';

const TITLE_ID = 'external-link-modal-title';
const BODY_ID = 'external-link-modal-body';

/** The confirmation every web link passes before it leaves the app. */
export function ExternalLinkDialog() {
  const pendingLink = usePendingLinkStore((state) => state.pendingLink);
  return pendingLink ? <ExternalLinkModal link={pendingLink} /> : null;
}

function ExternalLinkModal({ link }: { link: PendingLink }) {
  const { t } = useTranslation();
  const clearPendingLink = usePendingLinkStore((state) => state.clearPendingLink);
  const [opening, setOpening] = useState(false);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const open = async () => {
    if (opening) return;
    setOpening(true);
    try {
      await openExternalLink(link.url);
      // The dialog may have been dismissed, or given a new link, while the open ran.
      if (usePendingLinkStore.getState().pendingLink === link) clearPendingLink();
    } catch {
      toast.error(t('externalLink.error.openFailed'));
    } finally {
      if (mounted.current) setOpening(false);
    }
  };

  const heading = link.title ?? link.host ?? t('externalLink.modal.defaultTitle');

  return (
    <Modal
      labelledBy={TITLE_ID}
      describedBy={BODY_ID}
      busy={opening}
      onDismiss={clearPendingLink}
      className="external-link-modal"
      backdropClassName="external-link-backdrop"
    >
      <header className="modal-header external-link-modal-header">
        <span className="modal-kicker">{t('externalLink.modal.kicker')}</span>
        <h2 id={TITLE_ID} className="modal-title">
          {t('externalLink.modal.title')}
        </h2>
        <p id={BODY_ID} className="modal-description">
          {t('externalLink.modal.body')}
        </p>
      </header>

      <div className="external-link-modal-card">
        <span className="external-link-modal-icon">
          <LinkIcon />
        </span>
        <div className="external-link-modal-copy">
          <strong className="ellipsis" title={heading}>
            {heading}
          </strong>
          {link.host && (
            <span className="ellipsis" title={link.host}>
              {link.host}
            </span>
          )}
          <code title={link.url}>{link.url}</code>
        </div>
        <span className="external-link-modal-launch-icon">
          <LaunchIcon size={18} />
        </span>
      </div>

      <div className="modal-actions">
        <button type="button" className="button button-ghost" disabled={opening} onClick={clearPendingLink}>
          {t('common.cancel')}
        </button>
        <button type="button" className="button button-primary" disabled={opening} onClick={() => void open()}>
          {opening ? t('externalLink.modal.opening') : t('externalLink.modal.open')}
        </button>
      </div>
    </Modal>
  );
}
