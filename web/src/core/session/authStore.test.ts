import { storeSession, useAuthStore } from './authStore';
import { plainHttp } from '../http/plainHttp';
import { fakeAdapter } from '../http/fakeAdapter.testing';
import { resetCredentialStoreForTests, readToken, saveTokens } from './credentialStore';
import { sessionEnding } from './sessionEvents';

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
    storeSession({ user: storedUser as never, accessToken: 'acc', refreshToken: 'ref' });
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
  it('ends the session on the service after the voice room is left, without waiting for the answer', async () => {
    storeSession({ user: storedUser as never, accessToken: 'acc', refreshToken: 'ref' });
    const steps: string[] = [];
    const service = fakeAdapter((request) => {
      steps.push(`${request.url} ${request.data}`);
      return new Promise(() => undefined); // the service never answers
    });
    plainHttp.defaults.adapter = service.adapter;
    const stop = sessionEnding.subscribe(() => void steps.push('session ending'));
    try {
      await useAuthStore.getState().logout();
    } finally {
      stop();
    }
    expect(steps).toEqual(['session ending', '/auth/logout {"token":"ref"}']);
    expect(readToken('refreshToken')).toBeNull();
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });
});
