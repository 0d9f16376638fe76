import { useTranslation } from '../../core/i18n';
import { BrandMark } from '../../ui/icons';

const FEATURES = ['security', 'chat', 'voice'] as const;

/** The product panel beside the sign-in card. */
export function HeroPanel() {
  const { t } = useTranslation();
  return (
    <section className="login-hero" aria-labelledby="login-hero-title">
      <div className="login-hero-glow" aria-hidden="true" />
      <header className="login-hero-brand">
        <BrandMark className="login-hero-mark" />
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
