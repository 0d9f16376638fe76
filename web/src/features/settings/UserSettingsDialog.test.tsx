import { act, fireEvent, render, screen } from '@testing-library/react';
import { presenceApi } from '../../core/api/presenceApi';
import { serverApi } from '../../core/api/serverApi';
import { buildUpdateMeBody, userApi } from '../../core/api/userApi';
import type { User } from '../../core/api/types';
import { useCommunityStore } from '../../core/community/communityStore';
import { setLocalePreference } from '../../core/i18n';
import { installFakeBridge, type FakeBridge } from '../../core/platform/fakeBridge.testing';
import { usePresenceStore } from '../../core/presence/presenceStore';
import { useAuthStore } from '../../core/session/authStore';
import { useToastStore } from '../../core/toasts/toastStore';
import { useWorkspaceStore } from '../../core/workspace/workspaceStore';
import { member, server } from '../../test/fixtures/records';
import { pageButtons, shownPage, USER_SETTINGS_PAGES } from './settingsPages';
import { UserSettingsDialog } from './UserSettingsDialog';
import type { UserSettingsPage } from './settingsPages';

const me: User = {
  id: 'u1',
  username: 'aylin',
  displayName: 'Aylin',
  email: 'aylin@example.test',
  avatarUrl: null,
  bannerUrl: null,
  aboutMe: 'old text',
  pronouns: null,
  status: 'online',
  isPlatformAdmin: false,
  allowDirectMessagesFromNonFriends: true,
};

const settle = () => act(async () => undefined);
const toasts = () => useToastStore.getState().toasts.map(({ type, message }) => `${type}: ${message}`);
const switchNamed = (name: string) => screen.getByRole('switch', { name }) as HTMLButtonElement;

function open(page: UserSettingsPage) {
  let current = page;
  const view = render(<UserSettingsDialog page={page} onPageChange={(next) => (current = next)} onClose={() => {}} />);
  return { view, page: () => current };
}

let bridge: FakeBridge | null = null;

beforeEach(() => {
  act(() => setLocalePreference('en'));
  vi.restoreAllMocks();
  useToastStore.setState({ toasts: [] });
  useAuthStore.setState({ user: me, isAuthenticated: true });
  useCommunityStore.getState().reset();
  useWorkspaceStore.setState({ activeWorkspace: 'server' });
});
afterEach(() => {
  bridge?.uninstall();
  bridge = null;
});

describe('which page opens', () => {
  it.each([
    ...USER_SETTINGS_PAGES.map((page) => [page, true, page] as const),
    ['server', false, 'profile'],
    ['audio', false, 'audio'],
  ] as const)('%s with an active server %s shows %s', (page, hasServer, shown) => {
    expect(shownPage(page, hasServer)).toBe(shown);
    expect(pageButtons(hasServer).includes('server')).toBe(hasServer);
  });

  it('the server page goes to the profile when the active server goes away', async () => {
    useCommunityStore.getState().setServers([server('s1', { name: 'Guild' })]);
    useCommunityStore.getState().setActiveServer('s1');
    useCommunityStore.getState().setMembers('s1', [member('u1', { mentionsEnabled: true })]);
    const dialog = open('server');
    expect(screen.getByRole('switch', { name: 'Receive mention notifications in this server' })).toBeTruthy();
    act(() => useCommunityStore.getState().setActiveServer(null));
    await settle();
    expect(dialog.page()).toBe('profile');
    expect(screen.queryByRole('button', { name: 'Server' })).toBeNull();
  });
});

describe('the profile page', () => {
  it('about me of spaces is sent as a clear, and the answer reaches the signed-in user', async () => {
    const send = vi
      .spyOn(userApi, 'updateMe')
      .mockResolvedValue({ ...me, displayName: 'Aylin K', aboutMe: null, pronouns: 'she/her' });
    open('profile');
    fireEvent.change(screen.getByLabelText('Display name'), { target: { value: '  Aylin K ' } });
    fireEvent.change(screen.getByLabelText('Pronouns'), { target: { value: 'she/her' } });
    fireEvent.change(screen.getByLabelText('About me'), { target: { value: '   ' } });
    expect(screen.getByText('3/1000')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Save profile' }));
    await settle();
    expect(send).toHaveBeenCalledTimes(1);
    expect(buildUpdateMeBody(send.mock.calls[0][0])).toEqual({
      displayName: 'Aylin K',
      pronouns: 'she/her',
      clearPronouns: false,
      clearAboutMe: true,
    });
    expect(useAuthStore.getState().user).toMatchObject({ displayName: 'Aylin K', aboutMe: null, pronouns: 'she/her' });
    expect(toasts()).toEqual(['success: Profile updated']);
  });
});

describe('the server page', () => {
  it('a refused mention toggle puts the old value back and says so', async () => {
    useCommunityStore.getState().setServers([server('s1', { name: 'Guild' })]);
    useCommunityStore.getState().setActiveServer('s1');
    useCommunityStore.getState().setMembers('s1', [member('u1', { mentionsEnabled: true })]);
    let refuse: (error: unknown) => void = () => {};
    vi.spyOn(serverApi, 'updateOwnMentionPreference').mockReturnValue(
      new Promise((_resolve, reject) => (refuse = reject)),
    );
    open('server');
    fireEvent.click(switchNamed('Receive mention notifications in this server'));
    expect(switchNamed('Receive mention notifications in this server').getAttribute('aria-checked')).toBe('false');
    await act(async () => refuse(new Error('offline')));
    expect(switchNamed('Receive mention notifications in this server').getAttribute('aria-checked')).toBe('true');
    expect(useCommunityStore.getState().members.s1?.[0]?.mentionsEnabled).toBe(true);
    expect(toasts()).toEqual(['error: The mention preference could not be saved']);
  });
});

describe('the application page', () => {
  it('choosing the current auto away value sends nothing; another one is sent once', async () => {
    usePresenceStore.setState({ autoIdleMinutes: 10 });
    const send = vi
      .spyOn(presenceApi, 'setAutoIdleMinutes')
      .mockImplementation(async (minutes) => ({ autoIdleMinutes: minutes }) as never);
    open('app');
    fireEvent.click(screen.getByRole('radio', { name: '10 minutes' }));
    await settle();
    expect(send).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('radio', { name: '30 minutes' }));
    await settle();
    expect(send.mock.calls).toEqual([[30]]);
  });

  it('outside the desktop shell the start-at-login switch is disabled and says why', () => {
    open('app');
    expect(switchNamed('Launch on system startup').disabled).toBe(true);
    expect(screen.getByText('Autostart is only available in the desktop application.')).toBeTruthy();
  });

  it('in the shell a failed change shows the state the shell reports after reading it again', async () => {
    bridge = installFakeBridge();
    let reported = false;
    bridge.handle('autostart:is_enabled', () => reported);
    // The entry was written, then the shell failed: the switch must follow the shell, not the request.
    bridge.handle('autostart:enable', () => {
      reported = true;
      throw new Error('the entry could not be confirmed');
    });
    open('app');
    await settle();
    const toggle = switchNamed('Launch on system startup');
    expect([toggle.disabled, toggle.getAttribute('aria-checked')]).toEqual([false, 'false']);
    expect(
      screen.getByText('When enabled, Korvath starts automatically after you log in and waits in the system tray.'),
    ).toBeTruthy();
    fireEvent.click(toggle);
    expect(toggle.disabled).toBe(true);
    await settle();
    await settle();
    expect([toggle.disabled, toggle.getAttribute('aria-checked')]).toEqual([false, 'true']);
    expect(toasts()).toEqual(['error: The autostart preference could not be saved']);
  });
});
