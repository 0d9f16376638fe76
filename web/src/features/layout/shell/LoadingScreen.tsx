import { useTranslation } from '../../../core/i18n';

/** Shown while the app page gathers its first data. */
export function LoadingScreen() {
  const { t } = useTranslation();
  return (
    <section className="app-loading" aria-busy="true" aria-live="polite">
      <div className="app-loading-card">
        <span className="app-loading-kicker">{t('app.page.loading.kicker')}</span>
        <h1 className="app-loading-title">{t('app.page.loading.title')}</h1>
        <p className="app-loading-body">{t('app.page.loading.body')}</p>
        <div className="app-loading-status">
          <span className="app-loading-pulse decorative-motion" aria-hidden="true" />
          {t('app.page.loading.status')}
        </div>
      </div>
    </section>
  );
}
