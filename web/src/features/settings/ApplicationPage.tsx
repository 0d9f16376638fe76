import { useState } from 'react';
import { useTranslation } from '../../core/i18n';
import { platform } from '../../core/platform';
import { changeAutoIdleMinutes } from '../../core/presence/presenceOperations';
import { usePresenceStore } from '../../core/presence/presenceStore';
import { useSettingsStore } from '../../core/settings/settingsStore';
import { PERFORMANCE_MODES, THEMES } from '../../core/settings/settingsValues';
import {
  checkForUpdatesFromSettings,
  currentVersionText,
  installUpdateFromSettings,
  releaseSummary,
  useSettingsUpdateStore,
} from '../updater';
import { SettingSwitch } from './SettingSwitch';
import { SettingsSection } from './SettingsSection';
import { useAutostartSwitch } from './useAutostartSwitch';

export const AUTO_AWAY_CHOICES = [0, 5, 10, 20, 30, 60] as const;

export function ApplicationPage() {
  return (
    <div className="settings-page">
      <ThemeChoice />
      <PerformanceChoice />
      <AutoAwayChoice />
      <AutostartChoice />
      <UpdatesBlock />
    </div>
  );
}

function ThemeChoice() {
  const { t } = useTranslation();
  const theme = useSettingsStore((s) => s.theme);
  const setTheme = useSettingsStore((s) => s.setTheme);
  return (
    <div className="settings-card">
      <SettingsSection title={t('settings.appearance.themeTitle')} text={t('settings.appearance.themeSubtitle')}>
        <div className="settings-theme-grid" role="radiogroup" aria-label={t('settings.appearance.themeTitle')}>
          {THEMES.map((id) => (
            <button
              key={id}
              type="button"
              role="radio"
              aria-checked={theme === id}
              className={theme === id ? 'settings-theme is-selected' : 'settings-theme'}
              data-theme-choice={id}
              onClick={() => setTheme(id)}
            >
              <span className="settings-theme-swatch" data-swatch={id} aria-hidden="true" />
              {t(`settings.appearance.theme.${id}`)}
            </button>
          ))}
        </div>
      </SettingsSection>
    </div>
  );
}

function PerformanceChoice() {
  const { t } = useTranslation();
  const mode = useSettingsStore((s) => s.performanceMode);
  const setMode = useSettingsStore((s) => s.setPerformanceMode);
  return (
    <div className="settings-card">
      <SettingsSection title={t('settings.appearance.performanceTitle')}>
        <div className="settings-options" role="radiogroup" aria-label={t('settings.appearance.performanceTitle')}>
          {PERFORMANCE_MODES.map((id) => (
            <button
              key={id}
              type="button"
              role="radio"
              aria-checked={mode === id}
              className={mode === id ? 'settings-option is-selected' : 'settings-option'}
              data-performance-choice={id}
              onClick={() => setMode(id)}
            >
              <strong>{t(`settings.appearance.performance.${id}`)}</strong>
              <span>{t(`settings.appearance.performance.${id}.body`)}</span>
            </button>
          ))}
        </div>
      </SettingsSection>
    </div>
  );
}

function AutoAwayChoice() {
  const { t } = useTranslation();
  const current = usePresenceStore((s) => s.autoIdleMinutes);
  const [running, setRunning] = useState(false);
  const choose = (minutes: number) => {
    if (minutes === current || running) return;
    setRunning(true);
    void changeAutoIdleMinutes(minutes).finally(() => setRunning(false));
  };
  return (
    <div className="settings-card">
      <SettingsSection title={t('presence.autoIdle.title')} text={t('presence.autoIdle.description')}>
        <div className="settings-chips" role="radiogroup" aria-label={t('presence.autoIdle.title')}>
          {AUTO_AWAY_CHOICES.map((minutes) => (
            <button
              key={minutes}
              type="button"
              role="radio"
              aria-checked={current === minutes}
              className={current === minutes ? 'chip is-selected' : 'chip'}
              disabled={running}
              data-minutes={minutes}
              onClick={() => choose(minutes)}
            >
              {minutes === 0 ? t('presence.autoIdle.off') : t('presence.autoIdle.minutes', { count: minutes })}
            </button>
          ))}
        </div>
      </SettingsSection>
    </div>
  );
}

function AutostartChoice() {
  const { t } = useTranslation();
  const autostart = useAutostartSwitch();
  return (
    <div className="settings-card">
      <SettingSwitch
        title={t('settings.app.autostartTitle')}
        subtitle={t(autostart.available ? 'settings.app.autostartSubtitle' : 'settings.app.autostartUnavailable')}
        checked={autostart.enabled ?? false}
        disabled={!autostart.available || autostart.enabled === null}
        busy={autostart.busy}
        onChange={autostart.toggle}
      />
    </div>
  );
}

function UpdatesBlock() {
  const { t } = useTranslation();
  const { availableUpdate, checking, installing } = useSettingsUpdateStore();
  const inShell = platform.updater.available;
  return (
    <div className="settings-card">
      <SettingsSection
        title={t('settings.profile.updatesTitle')}
        text={`${currentVersionText()} ${t(inShell ? 'settings.profile.updatesConfigured' : 'settings.profile.updatesNotConfigured')}`}
      >
        <div className="settings-actions">
          <button
            type="button"
            className="button button-ghost"
            name="checkUpdates"
            disabled={checking}
            onClick={() => void checkForUpdatesFromSettings()}
          >
            {checking ? t('settings.profile.checkingUpdates') : t('settings.profile.checkUpdates')}
          </button>
        </div>
        {availableUpdate && (
          <div className="settings-update-row">
            <div className="settings-update-text">
              <strong>{t('settings.profile.availableUpdate', { version: availableUpdate.version })}</strong>
              <span>{releaseSummary(availableUpdate)}</span>
            </div>
            <button
              type="button"
              className="button button-primary"
              name="installUpdate"
              disabled={installing}
              onClick={() => void installUpdateFromSettings()}
            >
              {installing
                ? t('settings.profile.installingUpdate')
                : t('settings.profile.installUpdate', { version: availableUpdate.version })}
            </button>
          </div>
        )}
      </SettingsSection>
    </div>
  );
}
