import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setLocalePreference } from '../../core/i18n';
import { installFakeBridge, type FakeBridge } from '../../core/platform/fakeBridge.testing';
import { useToastStore } from '../../core/toasts/toastStore';
import { ExternalLinkDialog } from './ExternalLinkDialog';
import { requestLinkOpen, usePendingLinkStore } from './pendingLinkStore';

let bridge: FakeBridge;
let finishOpen: (error?: string) => void;

beforeEach(() => {
  setLocalePreference('en');
  useToastStore.setState({ toasts: [] });
  usePendingLinkStore.setState({ pendingLink: null });
  bridge = installFakeBridge();
  bridge.handle(
    'open_external_url',
    () =>
      new Promise((resolve, reject) => {
        finishOpen = (error) => (error ? reject(new Error(error)) : resolve(null));
      }),
  );
});

afterEach(() => {
  bridge.uninstall();
  setLocalePreference('system');
});

function renderWithLink(url = 'https://www.Example.com/docs', title?: string) {
  render(<ExternalLinkDialog />);
  act(() => requestLinkOpen(url, title));
  return userEvent.setup();
}

const openButton = () => screen.getByRole('button', { name: /Open link|Opening/ });
const backdrop = () => screen.getByRole('dialog').parentElement!;

describe('external-link dialog', () => {
  it('shows the link: title, else host, and the full address', () => {
    renderWithLink('https://www.Example.com/docs');
    const dialog = screen.getByRole('dialog', { name: 'You are leaving Korvath' });
    expect(dialog).toHaveClass('modal-shell', 'external-link-modal');
    expect(dialog.querySelector('.external-link-modal-copy strong')).toHaveTextContent('example.com');
    expect(dialog.querySelector('code')).toHaveAttribute('title', 'https://www.Example.com/docs');
    act(() => usePendingLinkStore.getState().requestLinkOpen({ url: 'https://x.test/', title: null, host: null }));
    expect(dialog.querySelector('.external-link-modal-copy strong')).toHaveTextContent('External link');
  });

  it('opens through the shell and closes on success', async () => {
    const user = renderWithLink();
    await user.click(openButton());
    expect(bridge.calls[0]).toEqual({ command: 'open_external_url', args: { url: 'https://www.Example.com/docs' } });
    await act(async () => finishOpen());
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(useToastStore.getState().toasts).toEqual([]);
  });

  it('is busy while opening: buttons disabled, backdrop ignored', async () => {
    const user = renderWithLink();
    await user.click(openButton());
    expect(openButton()).toHaveTextContent('Opening...');
    expect(openButton()).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Cancel' })).toBeDisabled();
    await user.click(backdrop());
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    await act(async () => finishOpen());
  });

  it('stays open with an error toast when the open fails', async () => {
    const user = renderWithLink();
    await user.click(openButton());
    await act(async () => finishOpen('Bağlantı açılamadı.'));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(openButton()).toBeEnabled();
    expect(useToastStore.getState().toasts.map((t) => [t.message, t.type])).toEqual([
      ['The link could not be opened.', 'error'],
    ]);
  });

  it('clears on Escape even while opening, and a late success leaves a newer link alone', async () => {
    const user = renderWithLink();
    await user.click(openButton());
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    act(() => requestLinkOpen('https://next.test/'));
    await act(async () => finishOpen());
    expect(usePendingLinkStore.getState().pendingLink?.url).toBe('https://next.test/');
  });

  it('closes on Cancel and on a backdrop click when idle', async () => {
    const user = renderWithLink();
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(usePendingLinkStore.getState().pendingLink).toBeNull();
    act(() => requestLinkOpen('https://again.test/'));
    await user.click(backdrop());
    expect(usePendingLinkStore.getState().pendingLink).toBeNull();
  });
});
