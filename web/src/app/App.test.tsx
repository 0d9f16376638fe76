import { act, render, screen } from '@testing-library/react';
import type { InternalAxiosRequestConfig } from 'axios';
import type { Server } from '../core/api/types';
import { api } from '../core/http/apiClient';
import { fakeAdapter, type FakeAnswer } from '../core/http/fakeAdapter.testing';
import { setLocalePreference } from '../core/i18n';
import { installFakeBridge, type FakeBridge } from '../core/platform/fakeBridge.testing';
import { storeSession, useAuthStore } from '../core/session/authStore';
import { resetCredentialStoreForTests } from '../core/session/credentialStore';
import { toast, useToastStore } from '../core/toasts/toastStore';
import { useSettingsStore } from '../core/settings/settingsStore';
import { App } from './App';
import { requestLinkOpen, usePendingLinkStore } from '../features/externalLink';
import { selectAfterInviteOpen } from '../core/community/activeChannelRules';
import { openServer } from '../navigation/openServer';

// Showing a server loads its whole snapshot; its own tests cover that.
vi.mock('../navigation/openServer', () => ({ openServer: vi.fn(async () => []) }));
// The app page's first load has its own tests; here the requests seen are the root's own.
vi.mock('../navigation/appStartup', () => ({ runAppStartup: vi.fn(async () => undefined) }));

const user = { id: 'u-1', username: 'ada', displayName: 'Ada' };
const session = { accessToken: 'access-1', refreshToken: 'refresh-1', user };
const joined = { id: 's-1', name: 'Guild' } as Server;

/** The service as the tests need it; every request is recorded as "METHOD path". */
function serveApi(answers: Record<string, FakeAnswer> = {}) {
  const seen: string[] = [];
  const fake = fakeAdapter((request: InternalAxiosRequestConfig) => {
    const line = `${request.method?.toUpperCase()} ${request.url}`;
    seen.push(line);
    return answers[line] ?? { status: 404, data: { code: 'common.resource_not_found' } };
  });
  api.defaults.adapter = fake.adapter;
  return seen;
}

/** Renders and lets the session restore settle inside act. */
async function renderApp() {
  await act(async () => {
    render(<App />);
  });
}

function signIn() {
  act(() => storeSession({ user: user as never, accessToken: 'access-1', refreshToken: 'refresh-1' }));
}

beforeEach(() => {
  resetCredentialStoreForTests();
  localStorage.clear();
  useAuthStore.setState({ user: null, isAuthenticated: false, restored: false });
  useToastStore.setState({ toasts: [] });
  window.history.replaceState(null, '', '/');
  vi.mocked(openServer).mockClear();
  act(() => setLocalePreference('en'));
});

afterEach(() => {
  act(() => setLocalePreference('system'));
  usePendingLinkStore.setState({ pendingLink: null });
});

describe('App layout', () => {
  it('places the title bar, the stage, the link dialog and the toasts', async () => {
    await renderApp();
    expect(document.querySelector('header.desktop-titlebar')).toBeInTheDocument();
    expect(document.querySelector('main.login-stage')).toBeInTheDocument();
    act(() => {
      requestLinkOpen('https://example.com/');
      toast.info('hello');
    });
    expect(await screen.findByRole('dialog')).toBeInTheDocument();
    expect(screen.getByText('hello')).toBeInTheDocument();
  });

  it('keeps the document language in step with the interface', async () => {
    await renderApp();
    act(() => setLocalePreference('en'));
    expect(document.documentElement.lang).toBe('en');
    act(() => setLocalePreference('tr'));
    expect(document.documentElement.lang).toBe('tr');
  });

  it('writes the theme and the performance mode to the document', async () => {
    await renderApp();
    act(() => {
      useSettingsStore.getState().setTheme('gece');
      useSettingsStore.getState().setPerformanceMode('performans');
    });
    expect(document.documentElement.dataset).toMatchObject({ theme: 'gece', performance: 'performans' });
    act(() => useSettingsStore.getState().setTheme('gunisigi'));
    expect(document.documentElement.dataset.theme).toBe('gunisigi');
    act(() => {
      useSettingsStore.getState().setTheme('amber');
      useSettingsStore.getState().setPerformanceMode('tam');
    });
  });

  it('toggles the global search with Ctrl+Shift+F only while signed in', async () => {
    await renderApp();
    const root = document.querySelector('.app-root')!;
    const press = () => {
      const event = new KeyboardEvent('keydown', { key: 'F', ctrlKey: true, shiftKey: true, cancelable: true });
      act(() => void window.dispatchEvent(event));
      return event.defaultPrevented;
    };
    expect(press()).toBe(false);
    expect(root.getAttribute('data-global-search')).toBe('closed');
    signIn();
    expect(press()).toBe(true);
    expect(root.getAttribute('data-global-search')).toBe('open');
    press();
    expect(root.getAttribute('data-global-search')).toBe('closed');
    press();
    await act(() => useAuthStore.getState().logout());
    expect(root.getAttribute('data-global-search')).toBe('closed');
  });
});

describe('App entry URL', () => {
  it('drops the codes from the address and signs in before joining the invite', async () => {
    window.history.replaceState(null, '', '/?code=handoff-code-1&invite=abc&lang=en');
    const seen = serveApi({
      'POST /auth/handoff/exchange': { status: 200, data: session },
      'POST /invites/abc/join': { status: 200, data: joined },
    });
    await renderApp();

    expect(await screen.findByText('Invite accepted')).toBeInTheDocument();
    expect(window.location.search).toBe('?lang=en');
    expect(seen).toEqual(['POST /auth/handoff/exchange', 'POST /invites/abc/join']);
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: true, user: { id: 'u-1' } });
    expect(openServer).toHaveBeenCalledWith('s-1', { record: joined, choose: selectAfterInviteOpen });
  });

  it('shows the handoff failure and leaves the user signed out', async () => {
    window.history.replaceState(null, '', '/?code=handoff-code-1&invite=abc');
    const seen = serveApi({ 'POST /auth/handoff/exchange': { status: 400, data: { code: 'nope.unknown' } } });
    await renderApp();
    expect(await screen.findByText('Desktop session handoff could not be completed')).toBeInTheDocument();
    expect(seen).toEqual(['POST /auth/handoff/exchange']);
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });
});

describe('App in the desktop shell', () => {
  let bridge: FakeBridge;
  beforeEach(() => {
    bridge = installFakeBridge();
    bridge.handle('credential_get', () => null);
    bridge.handle('credential_set', () => null);
    bridge.handle('credential_delete', () => null);
    bridge.handle('sync_tray_menu_state', () => null);
    bridge.handle('window:is_maximized', () => false);
  });
  afterEach(() => bridge.uninstall());

  const syncs = () => bridge.calls.filter((c) => c.command === 'sync_tray_menu_state').map((c) => c.args);

  it('keeps a start-up invite pending while signed out and joins it once after sign-in', async () => {
    bridge.handle('deep_link:get_current', () => ['https://example.com/', 'korvath://INVITE//abc']);
    const seen = serveApi({ 'POST /invites/abc/join': { status: 200, data: joined } });
    await renderApp();
    await vi.waitFor(() => expect(bridge.listenerCount('deep_link:new_url')).toBe(1));
    await vi.waitFor(() => expect(bridge.calls.some((c) => c.command === 'deep_link:get_current')).toBe(true));
    expect(seen).toEqual([]);

    signIn();
    expect(await screen.findByText('Invite accepted')).toBeInTheDocument();
    act(() => bridge.emit('deep_link:new_url', ['korvath://invite/abc']));
    await act(async () => undefined);
    expect(seen).toEqual(['POST /invites/abc/join']);
  });

  it('opens a later deep link at once when signed in, and tells the tray about the sign-in', async () => {
    bridge.handle('deep_link:get_current', () => null);
    const seen = serveApi({
      'POST /invites/xyz/join': { status: 409, data: { code: 'invites.already_member' } },
      'GET /invites/xyz': { status: 200, data: { serverId: 's-7' } },
    });
    await renderApp();
    await vi.waitFor(() => expect(bridge.listenerCount('deep_link:new_url')).toBe(1));
    signIn();
    act(() => bridge.emit('deep_link:new_url', ['korvath://auth?invite=xyz']));
    expect(await screen.findByText('You were already in this server, so it opened directly')).toBeInTheDocument();
    expect(seen).toEqual(['POST /invites/xyz/join', 'GET /invites/xyz']);
    expect(openServer).toHaveBeenCalledWith('s-7', { record: undefined, choose: selectAfterInviteOpen });
    expect(syncs()).toEqual([
      { isAuthenticated: false, presencePreference: 'online', language: 'en' },
      { isAuthenticated: true, presencePreference: 'online', language: 'en' },
    ]);
  });

  it('reports deep links that cannot be read', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    // No handler for deep_link:get_current: the fake shell rejects it as unknown.
    await renderApp();
    expect(
      await screen.findByText('Desktop links could not be initialized. Try reopening the app.'),
    ).toBeInTheDocument();
    expect(logged).toHaveBeenCalledWith('[app] deep link bootstrap failed', expect.any(Error));
    logged.mockRestore();
  });
});
