import type { LegalDocument } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import { Modal } from '../../ui/Modal';

export interface LegalDocumentDialogProps {
  document: LegalDocument;
  onClose(): void;
}

/** The full text of one agreement. */
export function LegalDocumentDialog({ document, onClose }: LegalDocumentDialogProps) {
  const { t } = useTranslation();
  const titleId = `legal-document-title-${document.slug}`;
  return (
    <Modal labelledBy={titleId} onDismiss={onClose} className="legal-document-dialog">
      <header className="legal-document-header">
        {document.eyebrow && <p className="legal-document-eyebrow">{document.eyebrow}</p>}
        <h2 id={titleId} className="legal-document-title">
          {document.title}
        </h2>
        <p className="legal-document-summary">{document.summary}</p>
        <p className="legal-document-version">{t('login.legal.version', { version: document.updatedAt })}</p>
      </header>
      <div className="legal-document-body">
        {(document.sections ?? []).map((section, index) => (
          <section key={`${index}-${section.title}`} className="legal-document-section">
            <h3 className="legal-document-section-title">{section.title}</h3>
            {(section.paragraphs ?? []).map((paragraph, i) => (
              <p key={i}>{paragraph}</p>
            ))}
            {section.bullets && section.bullets.length > 0 && (
              <ul>
                {section.bullets.map((bullet, i) => (
                  <li key={i}>{bullet}</li>
                ))}
              </ul>
            )}
          </section>
        ))}
      </div>
      <footer className="legal-document-footer">
        <button type="button" className="legal-document-close" onClick={onClose}>
          {t('common.close')}
        </button>
      </footer>
    </Modal>
  );
}
