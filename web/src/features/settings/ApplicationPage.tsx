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
import { RadioChoices } from './RadioChoices';
import { SettingSwitch } from './SettingSwitch';
import { SettingsSection } from './SettingsSection';
import { useAutostartSwitch } from './useAutostartSwitch';

export const AUTO_AWAY_CHOICES: readonly number[] = [0, 5, 10, 20, 30, 60];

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
    <RadioChoices
      title={t('settings.appearance.themeTitle')}
      text={t('settings.appearance.themeSubtitle')}
      groupClass="settings-theme-grid"
      itemClass="settings-theme"
      values={THEMES}
      current={theme}
      onChoose={setTheme}
      dataName="theme-choice"
    >
      {(id) => (
        <>
          <span className="settings-theme-swatch" data-swatch={id} aria-hidden="true" />
          {t(`settings.appearance.theme.${id}`)}
        </>
      )}
    </RadioChoices>
  );
}

function PerformanceChoice() {
  const { t } = useTranslation();
  const mode = useSettingsStore((s) => s.performanceMode);
  const setMode = useSettingsStore((s) => s.setPerformanceMode);
  return (
    <RadioChoices
      title={t('settings.appearance.performanceTitle')}
      groupClass="settings-options"
      itemClass="settings-option"
      values={PERFORMANCE_MODES}
      current={mode}
      onChoose={setMode}
      dataName="performance-choice"
    >
      {(id) => (
        <>
          <strong>{t(`settings.appearance.performance.${id}`)}</strong>
          <span>{t(`settings.appearance.performance.${id}.body`)}</span>
        </>
      )}
    </RadioChoices>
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
    <RadioChoices
      title={t('presence.autoIdle.title')}
      text={t('presence.autoIdle.description')}
      groupClass="settings-chips"
      itemClass="chip"
      values={AUTO_AWAY_CHOICES}
      current={current}
      disabled={running}
      onChoose={choose}
      dataName="minutes"
    >
      {(minutes) => (minutes === 0 ? t('presence.autoIdle.off') : t('presence.autoIdle.minutes', { count: minutes }))}
    </RadioChoices>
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
