import type { LegalDocument } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';

export interface AgreementListProps {
  documents: LegalDocument[];
  loading: boolean;
  error: string | null;
  acceptedVersions: Record<string, string>;
  disabled: boolean;
  onTick(slug: string, version: string, accepted: boolean): void;
  onOpen(slug: string): void;
}

/** The agreements a registration must accept, each with a tick and its full text. */
export function AgreementList({
  documents,
  loading,
  error,
  acceptedVersions,
  disabled,
  onTick,
  onOpen,
}: AgreementListProps) {
  const { t } = useTranslation();
  return (
    <fieldset className="login-agreements" aria-busy={loading || undefined}>
      <legend className="login-agreements-title">{t('login.legal.title')}</legend>
      <p className="login-agreements-subtitle">{t('login.legal.subtitle')}</p>
      {loading && <p className="login-agreements-status">{t('login.legal.loading')}</p>}
      {error && (
        <p className="login-agreements-error" role="alert">
          {error}
        </p>
      )}
      <ul className="login-agreement-list">
        {documents.map((document) => {
          const inputId = `legal-accept-${document.slug}`;
          return (
            <li key={document.slug} className="login-agreement">
              <input
                id={inputId}
                type="checkbox"
                name="acceptedLegalDocuments"
                value={document.slug}
                className="login-agreement-tick"
                checked={acceptedVersions[document.slug] === document.version}
                disabled={disabled}
                onChange={(event) => onTick(document.slug, document.version, event.target.checked)}
              />
              <div className="login-agreement-text">
                <label htmlFor={inputId} className="login-agreement-title">
                  {document.title}
                </label>
                <p className="login-agreement-summary">{document.summary}</p>
                <p className="login-agreement-version">{t('login.legal.version', { version: document.updatedAt })}</p>
              </div>
              <button
                type="button"
                className="login-agreement-open"
                aria-describedby={inputId}
                onClick={() => onOpen(document.slug)}
              >
                {t('login.legal.open')}
              </button>
            </li>
          );
        })}
      </ul>
    </fieldset>
  );
}
