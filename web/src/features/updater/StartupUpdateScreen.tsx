import { useTranslation } from '../../core/i18n';
import { progressPercent, type StartupUpdateState } from './startupUpdateState';
import './startupUpdate.css';

interface StartupUpdateScreenProps {
  state: StartupUpdateState;
  onRetry: () => void;
  onSkip: () => void;
}

/** Shown instead of the login screen or the app page while a start checks for or installs a release. */
export function StartupUpdateScreen({ state, onRetry, onSkip }: StartupUpdateScreenProps) {
  const { t } = useTranslation();
  const { phase, progress } = state;
  const percent = progress === null ? null : progressPercent(progress);

  const title =
    phase === 'checking'
      ? t('app.updater.prepareTitle')
      : phase === 'error'
        ? t('app.updater.errorTitle')
        : t('app.updater.installingTitle', { version: state.version ?? undefined });
  const meta =
    phase === 'checking'
      ? t('app.updater.metaChecking')
      : phase === 'error'
        ? t('app.updater.metaError')
        : percent === null
          ? t('app.updater.metaPreparing')
          : t('app.updater.metaProgress', { value: percent });

  return (
    <section className="startup-update-screen" aria-live="polite" aria-busy={phase !== 'error'}>
      <div className="startup-update-card">
        <span className="startup-update-logo" aria-hidden="true">
          <span className="desktop-titlebar-mark-core" />
          <span className="desktop-titlebar-mark-orbit desktop-titlebar-mark-orbit-a" />
          <span className="desktop-titlebar-mark-orbit desktop-titlebar-mark-orbit-b" />
        </span>
        <h1 className="startup-update-title">{title}</h1>
        <p className="startup-update-detail">{state.detail}</p>
        <div
          className="startup-update-progress"
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={percent ?? undefined}
        >
          {percent === null ? (
            <span className="startup-update-progress-fill is-indeterminate" />
          ) : (
            <span className="startup-update-progress-fill" style={{ width: `${Math.max(8, percent)}%` }} />
          )}
        </div>
        <p className="startup-update-meta">{meta}</p>
        {(phase === 'checking' || phase === 'error') && (
          <div className="startup-update-actions">
            {phase === 'error' && (
              <button type="button" className="button button-primary" onClick={onRetry}>
                {t('common.retry')}
              </button>
            )}
            <button type="button" className="button button-ghost" onClick={onSkip}>
              {t('app.updater.skip')}
            </button>
          </div>
        )}
      </div>
    </section>
  );
}
