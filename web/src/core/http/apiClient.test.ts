import { endpoints } from '../config';
import { api, NoSessionError } from './apiClient';
import { plainHttp } from './plainHttp';
import { bearerOf, fakeAdapter, jwtExpiringIn, type FakeHandler } from './fakeAdapter.testing';
import { resetCredentialStoreForTests, readToken } from '../session/credentialStore';
import { resetForcedSignOutForTests } from '../session/forcedSignOut';
import { sessionEnding, sessionRenewed } from '../session/sessionEvents';
import { resetTokenRefreshForTests } from '../session/tokenRefresh';
import { storeSession, useAuthStore } from '../session/authStore';
import { reloadPage } from '../session/pageReload';
import { sessionEndedByService } from '../session/sessionEndNotice';

vi.mock('../session/pageReload', () => ({ reloadPage: vi.fn() }));

const user = { id: 'u1', username: 'ada' } as never;
const realtime = { restart: vi.fn(async () => undefined), stop: vi.fn(async () => undefined) };
let unregisterRealtime: () => void;

function signIn(accessToken: string, refreshToken = 'refresh-1'): void {
  storeSession({ accessToken, refreshToken, user });
}

/** Routes the service's answers: `rest` for `api`, `refresh` for the token refresh. */
function serve(rest: FakeHandler, refresh: FakeHandler = () => ({ status: 500 })) {
  const restFake = fakeAdapter(rest);
  const refreshFake = fakeAdapter(refresh);
  api.defaults.adapter = restFake.adapter;
  plainHttp.defaults.adapter = refreshFake.adapter;
  return { restRequests: restFake.requests, refreshRequests: refreshFake.requests };
}

const newSession = (accessToken: string) => ({
  status: 200,
  data: { accessToken, refreshToken: 'refresh-2', user },
});

/** Resolves to 'pending' when the promise has not settled within a few event-loop turns. */
async function settledOrPending(promise: Promise<unknown>): Promise<'settled' | 'pending'> {
  const pending = new Promise<'pending'>((resolve) => setTimeout(() => resolve('pending'), 30));
  return Promise.race([
    promise.then(
      () => 'settled' as const,
      () => 'settled' as const,
    ),
    pending,
  ]);
}

beforeEach(() => {
  resetCredentialStoreForTests();
  resetTokenRefreshForTests();
  resetForcedSignOutForTests();
  localStorage.clear();
  vi.mocked(reloadPage).mockClear();
  realtime.restart.mockClear();
  realtime.stop.mockClear();
  const stops = [sessionRenewed.subscribe(realtime.restart), sessionEnding.subscribe(realtime.stop)];
  unregisterRealtime = () => stops.forEach((stop) => stop());
});

afterEach(() => unregisterRealtime());

describe('outgoing requests', () => {
  it('renew a token that expires within 45 s once for concurrent requests, and all carry the new one', async () => {
    signIn(jwtExpiringIn(30, 'old'));
    const fresh = jwtExpiringIn(3600, 'new');
    const { restRequests, refreshRequests } = serve(
      () => ({ status: 200, data: { ok: true } }),
      async () => {
        await new Promise((resolve) => setTimeout(resolve, 5));
        return newSession(fresh);
      },
    );

    const answers = await Promise.all([api.get('/a'), api.get('/b'), api.post('/c', { x: 1 })]);

    expect(answers.map((a) => a.status)).toEqual([200, 200, 200]);
    expect(refreshRequests).toHaveLength(1);
    expect(JSON.parse(refreshRequests[0].data)).toEqual({ token: 'refresh-1' });
    expect(bearerOf(refreshRequests[0])).toBeUndefined();
    expect(restRequests.map(bearerOf)).toEqual([`Bearer ${fresh}`, `Bearer ${fresh}`, `Bearer ${fresh}`]);
    expect(readToken('refreshToken')).toBe('refresh-2');
  });

  it('use a token valid for longer than 45 s as it is', async () => {
    const token = jwtExpiringIn(50);
    signIn(token);
    const { restRequests, refreshRequests } = serve(() => ({ status: 200 }));
    await api.get('/a');
    expect(refreshRequests).toHaveLength(0);
    expect(bearerOf(restRequests[0])).toBe(`Bearer ${token}`);
  });

  it('go without a bearer token when signed out', async () => {
    const { restRequests, refreshRequests } = serve(() => ({ status: 200 }));
    await api.get('/legal/catalog');
    expect(bearerOf(restRequests[0])).toBeUndefined();
    expect(refreshRequests).toHaveLength(0);
  });
});

describe('401 answers', () => {
  it('refresh once, resend each request once with the new token and restart the hub once', async () => {
    signIn('opaque-old'); // no readable expiry: used until the service says 401
    const { restRequests, refreshRequests } = serve(
      (request) => (bearerOf(request) === 'Bearer opaque-new' ? { status: 200, data: request.url } : { status: 401 }),
      () => newSession('opaque-new'),
    );

    const answers = await Promise.all([api.get('/one'), api.get('/two')]);

    expect(answers.map((a) => a.data)).toEqual(['/one', '/two']);
    expect(refreshRequests).toHaveLength(1);
    expect(restRequests).toHaveLength(4);
    expect(realtime.restart).toHaveBeenCalledTimes(1);
    expect(reloadPage).not.toHaveBeenCalled();
  });

  it('reach the caller when the resent request fails with 401 again', async () => {
    signIn('opaque-old');
    const { restRequests } = serve(
      () => ({ status: 401 }),
      () => newSession('opaque-new'),
    );
    await expect(api.get('/x')).rejects.toMatchObject({ response: { status: 401 } });
    expect(restRequests).toHaveLength(2);
    expect(reloadPage).not.toHaveBeenCalled();
  });

  it('are never refreshed for the refresh path itself', async () => {
    signIn('opaque-old');
    const { refreshRequests } = serve(
      () => ({ status: 401 }),
      () => newSession('opaque-new'),
    );
    await expect(api.post('/auth/refresh', { token: 'x' })).rejects.toMatchObject({ response: { status: 401 } });
    expect(refreshRequests).toHaveLength(0);
    expect(reloadPage).not.toHaveBeenCalled();
  });

  it('of a call made without a session reach the caller (a sign-in with a wrong password)', async () => {
    const { refreshRequests } = serve(() => ({ status: 401, data: { code: 'auth.invalid_credentials' } }));
    await expect(api.post('/auth/login', { identifier: 'a', password: 'b' })).rejects.toMatchObject({
      response: { status: 401 },
    });
    expect(refreshRequests).toHaveLength(0);
    expect(reloadPage).not.toHaveBeenCalled();
  });

  it('sign out with a reload when the refresh fails, leaving the caller waiting', async () => {
    signIn('opaque-old');
    serve(
      () => ({ status: 401 }),
      () => ({ status: 401 }),
    );

    const call = api.get('/x');

    await vi.waitFor(() => expect(reloadPage).toHaveBeenCalledTimes(1));
    expect(await settledOrPending(call)).toBe('pending');
    expect(realtime.stop).toHaveBeenCalled();
    expect(readToken('accessToken')).toBeNull();
    expect(localStorage.getItem('user')).toBeNull();
  });
});

describe('a refresh the service refuses', () => {
  beforeEach(() => sessionStorage.clear());

  it.each([
    { when: 'renewing a token about to expire', token: () => jwtExpiringIn(30), rest: () => ({ status: 200 }) },
    { when: 'after a 401', token: () => 'opaque-old', rest: () => ({ status: 401 }) },
  ])('$when ends the session visibly: cleared, reloaded, with the notice', async ({ token, rest }) => {
    signIn(token());
    serve(rest, () => ({ status: 401, data: { code: 'auth.refresh_token_invalid' } }));

    void api.get('/friends').catch(() => undefined);

    await vi.waitFor(() => expect(reloadPage).toHaveBeenCalledTimes(1));
    expect(realtime.stop).toHaveBeenCalled();
    expect(readToken('refreshToken')).toBeNull();
    expect(localStorage.getItem('user')).toBeNull();
    expect(sessionEndedByService()).toBe(true);
  });

  it('but a refresh that got no answer keeps the session and shows no notice', async () => {
    signIn(jwtExpiringIn(30));
    serve(
      () => ({ status: 200 }),
      () => 'network-error',
    );
    await api.get('/friends');
    expect(reloadPage).not.toHaveBeenCalled();
    expect(readToken('refreshToken')).toBe('refresh-1');
    expect(sessionEndedByService()).toBe(false);
  });
});

describe('403 answers', () => {
  it.each(['Access was withdrawn platform-wide.', 'Hesabın platform genelinde kısıtlandı.'])(
    'with "%s" clear the session and reload while the caller still fails',
    async (message) => {
      signIn(jwtExpiringIn(3600));
      sessionStorage.setItem('korvath.voice.resume', '{}');
      serve(() => ({ status: 403, data: { code: 'auth.platform_banned', message } }));

      await expect(api.get('/servers')).rejects.toMatchObject({ response: { status: 403 } });

      expect(reloadPage).toHaveBeenCalledTimes(1);
      expect(realtime.stop).toHaveBeenCalled();
      expect(readToken('accessToken')).toBeNull();
      expect(readToken('refreshToken')).toBeNull();
      expect(localStorage.getItem('user')).toBeNull();
      expect(sessionStorage.getItem('korvath.voice.resume')).toBeNull();
    },
  );

  it('of any other kind go to the caller without touching the session', async () => {
    const token = jwtExpiringIn(3600);
    signIn(token);
    serve(() => ({ status: 403, data: { message: 'Missing permission' } }));
    await expect(api.get('/servers/1')).rejects.toMatchObject({ response: { status: 403 } });
    expect(reloadPage).not.toHaveBeenCalled();
    expect(readToken('accessToken')).toBe(token);
    expect(useAuthStore.getState().isAuthenticated).toBe(true);
  });
});

describe('per-call session options', () => {
  it('send nothing without a session when the call requires one', async () => {
    const { restRequests } = serve(() => ({ status: 200 }));
    await expect(api.get('/friends', { requireSession: true })).rejects.toBeInstanceOf(NoSessionError);
    expect(restRequests).toHaveLength(0);
  });

  it('keep the session for a side call whose 401 a refresh cannot mend, and restart no hub on request', async () => {
    signIn('opaque-old');
    const { restRequests } = serve(
      () => ({ status: 401 }),
      () => ({ status: 401 }),
    );
    await expect(
      api.post('/channels/c1/voice/leave', undefined, {
        keepSessionOnUnauthorized: true,
        restartRealtimeOnRefresh: false,
      }),
    ).rejects.toMatchObject({ response: { status: 401 } });
    expect(restRequests).toHaveLength(1);
    expect(reloadPage).not.toHaveBeenCalled();
    expect(readToken('accessToken')).toBe('opaque-old');

    serve(
      (request) => (bearerOf(request) === 'Bearer opaque-new' ? { status: 204 } : { status: 401 }),
      () => newSession('opaque-new'),
    );
    await api.post('/channels/c1/voice/leave', undefined, {
      keepSessionOnUnauthorized: true,
      restartRealtimeOnRefresh: false,
    });
    expect(realtime.restart).not.toHaveBeenCalled();
  });

  it('keep the bearer token on the service even for an absolute URL', async () => {
    signIn(jwtExpiringIn(3600));
    const { restRequests } = serve(() => ({ status: 200 }));
    await api.get('https://elsewhere.example/x');
    expect(api.getUri(restRequests[0])).toMatch(new RegExp(`^${endpoints.restBase}/`));
  });
});
