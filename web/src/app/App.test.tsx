import { act, render, screen } from '@testing-library/react';
import { setLocalePreference } from '../core/i18n';
import { toast } from '../core/stores/toastStore';
import { App } from './App';
import { requestLinkOpen, usePendingLinkStore } from './externalLink';

afterEach(() => {
  act(() => setLocalePreference('system'));
  usePendingLinkStore.setState({ pendingLink: null });
});

describe('App', () => {
  it('places the title bar, the stage, the link dialog and the toasts', () => {
    render(<App />);
    expect(document.querySelector('header.desktop-titlebar')).toBeInTheDocument();
    expect(document.querySelector('main.login-stage')).toBeInTheDocument();
    act(() => {
      requestLinkOpen('https://example.com/');
      toast.info('hello');
    });
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(screen.getByText('hello')).toBeInTheDocument();
  });

  it('keeps the document language in step with the interface', () => {
    render(<App />);
    act(() => setLocalePreference('en'));
    expect(document.documentElement.lang).toBe('en');
    act(() => setLocalePreference('tr'));
    expect(document.documentElement.lang).toBe('tr');
  });
});
