import { useTranslation } from '../../core/i18n';

const FEATURES = ['security', 'chat', 'voice'] as const;

/** The product panel beside the sign-in card. */
export function HeroPanel() {
  const { t } = useTranslation();
  return (
    <section className="login-hero" aria-labelledby="login-hero-title">
      <div className="login-hero-glow" aria-hidden="true" />
      <header className="login-hero-brand">
        <svg className="login-hero-mark" viewBox="0 0 32 32" aria-hidden="true">
          <path d="M6 4h6v10l9-10h7L17.5 15.5 28 28h-7.2L12 17.4V28H6z" fill="currentColor" />
        </svg>
        <div>
          <p className="login-hero-product">{t('login.hero.product')}</p>
          <p className="login-hero-tagline">{t('login.hero.tagline')}</p>
        </div>
      </header>
      <h2 id="login-hero-title" className="login-hero-title">
        {t('login.hero.title')}
      </h2>
      <p className="login-hero-body">{t('login.hero.body')}</p>
      <ol className="login-hero-features">
        {FEATURES.map((feature, index) => (
          <li key={feature} className="login-hero-feature">
            <span className="login-hero-feature-number" aria-hidden="true">
              {String(index + 1).padStart(2, '0')}
            </span>
            <div>
              <p className="login-hero-feature-title">{t(`login.hero.feature.${feature}.title`)}</p>
              <p className="login-hero-feature-body">{t(`login.hero.feature.${feature}.body`)}</p>
            </div>
          </li>
        ))}
      </ol>
    </section>
  );
}
