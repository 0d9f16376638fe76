import { act } from '@testing-library/react';
import { setLocalePreference } from '../../core/i18n';
import { installFakeBridge, type FakeBridge } from '../../core/platform/fakeBridge.testing';
import { useToastStore } from '../../core/toasts/toastStore';
import {
  checkForUpdatesFromSettings,
  currentVersionText,
  installUpdateFromSettings,
  parsePublicationDate,
  releaseSummary,
  useSettingsUpdateStore,
} from './settingsUpdates';

const release = {
  version: '0.2.0',
  currentVersion: '0.1.9',
  notes: 'Faster start',
  pubDate: '2025-01-15 9:05:00.0 +00:00:00',
};
const toasts = () => useToastStore.getState().toasts.map(({ type, message }) => `${type}: ${message}`);

let bridge: FakeBridge | null = null;

beforeEach(() => {
  act(() => setLocalePreference('en'));
  useToastStore.setState({ toasts: [] });
  useSettingsUpdateStore.setState({ availableUpdate: null, checking: false, installing: false });
});
afterEach(() => {
  bridge?.uninstall();
  bridge = null;
  act(() => setLocalePreference('system'));
});

describe('updater calls outside the shell', () => {
  it('make the settings check say the updater is not configured', async () => {
    await checkForUpdatesFromSettings();
    expect(toasts()).toEqual(['info: The updater is not configured yet.']);
  });
});

describe('settings page update calls', () => {
  it('keeps a found release and installs it on request', async () => {
    bridge = installFakeBridge();
    bridge.handle('check_for_app_update', () => release);
    bridge.handle('install_app_update', () => new Promise(() => undefined));
    await checkForUpdatesFromSettings();
    expect(useSettingsUpdateStore.getState()).toMatchObject({ availableUpdate: release, checking: false });
    expect(toasts()).toEqual(['info: v0.2.0 is ready. You can download and install it now.']);

    void installUpdateFromSettings();
    expect(useSettingsUpdateStore.getState().installing).toBe(true);
    expect(toasts()).toContain('info: Downloading v0.2.0. The app will restart after installation.');
    // A second click while one install runs does not start another.
    await installUpdateFromSettings();
    expect(bridge.calls.filter((call) => call.command === 'install_app_update')).toHaveLength(1);
  });

  it('says so when the build is current', async () => {
    bridge = installFakeBridge();
    bridge.handle('check_for_app_update', () => null);
    await checkForUpdatesFromSettings();
    expect(toasts()).toEqual(['success: You are already using the latest version.']);
    expect(useSettingsUpdateStore.getState().availableUpdate).toBeNull();
  });

  it('shows its own texts for failures and enables the buttons again', async () => {
    bridge = installFakeBridge();
    bridge.handle('check_for_app_update', () => {
      throw new Error('Güncelleme kontrolü yapılamadı.');
    });
    bridge.handle('install_app_update', () => {
      throw new Error('Güncelleme indirilemedi veya kurulamadı.');
    });
    await checkForUpdatesFromSettings();
    useSettingsUpdateStore.setState({ availableUpdate: release });
    await installUpdateFromSettings();
    expect(toasts()).toEqual([
      'error: Update check failed',
      'info: Downloading v0.2.0. The app will restart after installation.',
      'error: Update installation failed',
    ]);
    expect(useSettingsUpdateStore.getState()).toMatchObject({ checking: false, installing: false });
  });
});

describe('release texts', () => {
  it('states the version of this build', () => {
    expect(currentVersionText()).toBe('Current version v0.1.9.');
  });

  it('summarizes the kept release', () => {
    expect(releaseSummary(release)).toBe('Published on January 15, 2025. Faster start');
    expect(releaseSummary({ ...release, pubDate: 'sometime' })).toBe('Published on sometime. Faster start');
    expect(releaseSummary({ ...release, pubDate: null, notes: '  ' })).toBe('This release is ready to install.');
  });

  it('reads the shell publication time with its offset', () => {
    expect(parsePublicationDate('2025-01-15 23:30:00.5 -02:00:00')?.toISOString()).toBe('2025-01-16T01:30:00.500Z');
    expect(parsePublicationDate('not a date')).toBeNull();
  });
});
