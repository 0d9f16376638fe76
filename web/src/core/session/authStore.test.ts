import { useAuthStore } from './authStore';
import { resetCredentialStoreForTests, readToken, saveTokens } from './credentialStore';
import { registerRealtimeControl, registerVoiceLeave } from './sessionLinks';
import { useVoiceStore } from '../../voice/voiceStore';

const storedUser = { id: 'u1', username: 'ada', displayName: 'Ada' };

beforeEach(() => {
  resetCredentialStoreForTests();
  localStorage.clear();
  sessionStorage.clear();
  useAuthStore.setState({ user: null, isAuthenticated: false, restored: false });
});

describe('restore at start', () => {
  it('signs in from a stored user and access token, filling missing fields', async () => {
    localStorage.setItem('user', JSON.stringify(storedUser));
    await saveTokens({ accessToken: 'acc', refreshToken: '' });
    await useAuthStore.getState().initFromStorage();
    expect(useAuthStore.getState()).toMatchObject({
      isAuthenticated: true,
      restored: true,
      user: {
        ...storedUser,
        email: '',
        avatarUrl: null,
        status: 'offline',
        isPlatformAdmin: false,
        allowDirectMessagesFromNonFriends: true,
      },
    });
  });

  it.each([
    ['an access token but no user', () => saveTokens({ accessToken: 'acc', refreshToken: 'ref' })],
    ['a user but no access token', () => localStorage.setItem('user', JSON.stringify(storedUser))],
    [
      'an unreadable user record',
      async () => {
        localStorage.setItem('user', '{oops');
        await saveTokens({ accessToken: 'acc', refreshToken: 'ref' });
      },
    ],
  ])('stays signed out with %s', async (_name, prepare) => {
    await prepare();
    await useAuthStore.getState().initFromStorage();
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: false, user: null, restored: true });
  });
});

describe('user record', () => {
  it('setAuth stores the session and updateUser merges into it', () => {
    useAuthStore.getState().setAuth(storedUser as never, 'acc', 'ref');
    useAuthStore.getState().updateUser({ displayName: 'Ada L.' });
    expect(useAuthStore.getState().user).toMatchObject({ id: 'u1', displayName: 'Ada L.' });
    expect(JSON.parse(localStorage.getItem('user')!)).toMatchObject({ id: 'u1', displayName: 'Ada L.' });
    expect(readToken('accessToken')).toBe('acc');
  });

  it('updateUser does nothing while signed out', () => {
    useAuthStore.getState().updateUser({ displayName: 'x' });
    expect(useAuthStore.getState().user).toBeNull();
    expect(localStorage.getItem('user')).toBeNull();
  });
});

describe('sign-out', () => {
  it('leaves voice before the hub stops, then clears the session and resets the stores', async () => {
    const order: string[] = [];
    const offVoice = registerVoiceLeave(async () => {
      order.push(`leave voice (token ${readToken('accessToken') ? 'present' : 'gone'})`);
    });
    const offHub = registerRealtimeControl({
      restart: async () => undefined,
      stop: async () => {
        order.push('stop hub');
      },
    });
    useAuthStore.getState().setAuth(storedUser as never, 'acc', 'ref');
    sessionStorage.setItem('korvath.voice.resume', '{"channelId":"c1"}');
    useVoiceStore.getState().upsertChannelParticipant('c1', { userId: 'x' } as never);

    await useAuthStore.getState().logout();
    offVoice();
    offHub();

    expect(order).toEqual(['leave voice (token present)', 'stop hub']);
    expect(useAuthStore.getState()).toMatchObject({ user: null, isAuthenticated: false });
    expect(readToken('accessToken')).toBeNull();
    expect(readToken('refreshToken')).toBeNull();
    expect(localStorage.getItem('user')).toBeNull();
    expect(sessionStorage.getItem('korvath.voice.resume')).toBeNull();
    expect(useVoiceStore.getState().channelParticipants).toEqual({});
  });

  it('ends signed out even when leaving voice fails', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const off = registerVoiceLeave(async () => {
      throw new Error('media server gone');
    });
    useAuthStore.getState().setAuth(storedUser as never, 'acc', 'ref');
    await useAuthStore.getState().logout();
    off();
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    expect(readToken('accessToken')).toBeNull();
  });
});
