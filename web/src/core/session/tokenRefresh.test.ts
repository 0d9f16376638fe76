import { plainHttp } from '../http/plainHttp';
import { fakeAdapter, jwtExpiringIn } from '../http/fakeAdapter.testing';
import { storeSession, useAuthStore } from './authStore';
import { readToken, resetCredentialStoreForTests } from './credentialStore';
import { sessionRenewed } from './sessionEvents';
import { clearSession } from './sessionPersistence';
import { getAccessToken, refreshSession, resetTokenRefreshForTests } from './tokenRefresh';

const user = { id: 'u1' } as never;
const restart = vi.fn(async () => undefined);
let release: () => void = () => undefined;

function serveRefresh(answer: () => { status: number; data?: unknown }) {
  const fake = fakeAdapter(async () => {
    await new Promise<void>((resolve) => {
      release = resolve;
    });
    return answer();
  });
  plainHttp.defaults.adapter = fake.adapter;
  return fake.requests;
}

const session = (accessToken: string) => ({ status: 200, data: { accessToken, refreshToken: 'r2', user } });

let offRealtime: () => void;
beforeEach(() => {
  resetCredentialStoreForTests();
  resetTokenRefreshForTests();
  restart.mockClear();
  offRealtime = sessionRenewed.subscribe(restart);
  useAuthStore.setState({ user: null, isAuthenticated: false });
});
afterEach(() => offRealtime());

describe('refresh', () => {
  it('restarts the hub once when any caller of the shared run asked for it', async () => {
    storeSession({ accessToken: 'a1', refreshToken: 'r1', user });
    const requests = serveRefresh(() => session('a2'));
    const first = refreshSession({ restartRealtime: true });
    const second = refreshSession();
    await vi.waitFor(() => expect(requests).toHaveLength(1));
    release();
    expect(await first).toMatchObject({ accessToken: 'a2' });
    expect(await second).toMatchObject({ accessToken: 'a2' });
    expect(restart).toHaveBeenCalledTimes(1);

    const third = refreshSession();
    await vi.waitFor(() => expect(requests).toHaveLength(2));
    release();
    await third;
    expect(restart).toHaveBeenCalledTimes(1);
  });

  it('yields nothing, keeps the stored tokens and forgets the restart request when it fails', async () => {
    storeSession({ accessToken: 'a1', refreshToken: 'r1', user });
    serveRefresh(() => ({ status: 400 }));
    const failed = refreshSession({ restartRealtime: true });
    await vi.waitFor(() => release());
    expect(await failed).toBeNull();
    expect(readToken('accessToken')).toBe('a1');

    serveRefresh(() => session('a2'));
    const later = refreshSession();
    await vi.waitFor(() => release());
    await later;
    expect(restart).not.toHaveBeenCalled();
  });

  it('does not sign back in when the user signed out while it ran', async () => {
    storeSession({ accessToken: 'a1', refreshToken: 'r1', user });
    serveRefresh(() => session('a2'));
    const running = refreshSession();
    await vi.waitFor(() => expect(release).toBeTypeOf('function'));
    await clearSession();
    useAuthStore.setState({ user: null, isAuthenticated: false });
    release();
    expect(await running).toBeNull();
    expect(readToken('accessToken')).toBeNull();
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });

  it('is not tried without a stored access token, even with a refresh token', async () => {
    storeSession({ accessToken: ' ', refreshToken: 'r1', user });
    const requests = serveRefresh(() => session('a2'));
    expect(await getAccessToken({ forceRefresh: true })).toBeNull();
    expect(requests).toHaveLength(0);
  });
});

describe('access token validity', () => {
  it.each([
    [120, 60, false],
    [60, 60, true],
    [30, 45, true],
    [50, 45, false],
  ])('a token valid for %s s with a minimum of %s s is renewed: %s', async (validFor, minimum, renewed) => {
    const token = jwtExpiringIn(validFor);
    storeSession({ accessToken: token, refreshToken: 'r1', user });
    serveRefresh(() => session('a2'));
    const result = getAccessToken({ minValiditySeconds: minimum });
    if (renewed) await vi.waitFor(() => release());
    expect(await result).toBe(renewed ? 'a2' : token);
  });
});
