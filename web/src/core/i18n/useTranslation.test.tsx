import { act, render, screen } from '@testing-library/react';
import { useSettingsStore } from '../settings/settingsStore';
import { getCurrentLocale, resolveLocale, setLocalePreference } from './localePreference';
import { t } from './translate';
import { useTranslation } from './useTranslation';

function setSystemLanguage(language: string | undefined) {
  vi.spyOn(navigator, 'language', 'get').mockReturnValue(language as string);
}

function Probe() {
  const { t: translate, locale, localePreference, setLocalePreference: choose } = useTranslation();
  return (
    <div>
      <span data-testid="text">{translate('common.cancel')}</span>
      <span data-testid="locale">
        {locale}/{localePreference}
      </span>
      <button onClick={() => choose('en')}>en</button>
    </div>
  );
}

afterEach(() => {
  act(() => setLocalePreference('system'));
  vi.restoreAllMocks();
});

describe('resolveLocale', () => {
  it.each([
    ['system', 'en-GB', 'en'],
    ['system', ' EN-us ', 'en'],
    ['system', 'de-DE', 'tr'],
    ['system', 'tr-TR', 'tr'],
    ['system', undefined, 'tr'],
    ['system', '', 'tr'],
    ['tr', 'en-US', 'tr'],
    ['en', 'tr-TR', 'en'],
  ] as const)('%s with system language %s -> %s', (preference, system, locale) => {
    expect(resolveLocale(preference, system)).toBe(locale);
  });
});

describe('useTranslation', () => {
  it('re-renders every text when the preference changes', () => {
    setSystemLanguage('tr-TR');
    render(<Probe />);
    expect(screen.getByTestId('text')).toHaveTextContent('Vazgeç');
    act(() => screen.getByRole('button').click());
    expect(screen.getByTestId('text')).toHaveTextContent('Cancel');
    expect(screen.getByTestId('locale')).toHaveTextContent('en/en');
  });

  it('follows a system language change while the preference is system', () => {
    setSystemLanguage('de-DE');
    render(<Probe />);
    expect(screen.getByTestId('locale')).toHaveTextContent('tr/system');
    setSystemLanguage('en-GB');
    act(() => void window.dispatchEvent(new Event('languagechange')));
    expect(screen.getByTestId('text')).toHaveTextContent('Cancel');
  });

  it('reads and writes the preference through the settings store', () => {
    setSystemLanguage('tr-TR');
    act(() => useSettingsStore.getState().setLocalePreference('en'));
    render(<Probe />);
    expect(getCurrentLocale()).toBe('en');
    expect(t('externalLink.modal.open')).toBe('Open link');
    act(() => setLocalePreference('tr'));
    expect(useSettingsStore.getState().localePreference).toBe('tr');
    expect(screen.getByTestId('text')).toHaveTextContent('Vazgeç');
  });
});
