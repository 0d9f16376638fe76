import { endpoints } from '../config';
import { plainHttp } from './plainHttp';
import { fakeAdapter, jwtExpiringIn } from './fakeAdapter.testing';
import { authorizedFetch } from './authorizedFetch';
import { resetCredentialStoreForTests } from '../session/credentialStore';
import { sessionRenewed } from '../session/sessionEvents';
import { resetTokenRefreshForTests, storeSession } from '../session/tokenRefresh';

const user = { id: 'u1' } as never;
const fetchMock = vi.fn<typeof fetch>();
const restart = vi.fn(async () => undefined);
let offRealtime: () => void;

function authHeaders(): Array<string | null> {
  return fetchMock.mock.calls.map(([, init]) => new Headers(init?.headers).get('Authorization'));
}

beforeEach(() => {
  resetCredentialStoreForTests();
  resetTokenRefreshForTests();
  fetchMock.mockReset();
  restart.mockClear();
  vi.stubGlobal('fetch', fetchMock);
  offRealtime = sessionRenewed.subscribe(restart);
  plainHttp.defaults.adapter = fakeAdapter(() => ({
    status: 200,
    data: { accessToken: 'fresh', refreshToken: 'r2', user },
  })).adapter;
});

afterEach(() => {
  offRealtime();
  vi.unstubAllGlobals();
});

describe('authorized fetch', () => {
  it('sends nothing without an access token', async () => {
    expect(await authorizedFetch('/presence/me')).toBeUndefined();
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('adds the bearer token to the given headers under the REST base', async () => {
    const token = jwtExpiringIn(600);
    storeSession({ accessToken: token, refreshToken: 'r1', user });
    fetchMock.mockResolvedValue(new Response('{}', { status: 200 }));
    await authorizedFetch('/users/me', { method: 'PATCH', headers: { 'Content-Type': 'application/json' } });
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe(`${endpoints.restBase}/users/me`);
    expect(new Headers(init?.headers).get('Content-Type')).toBe('application/json');
    expect(authHeaders()).toEqual([`Bearer ${token}`]);
  });

  it('forces one refresh after a 401 and sends once more, restarting the hub', async () => {
    storeSession({ accessToken: jwtExpiringIn(600), refreshToken: 'r1', user });
    fetchMock.mockResolvedValueOnce(new Response(null, { status: 401 })).mockResolvedValueOnce(new Response(null, { status: 204 }));
    const response = await authorizedFetch('/presence/idle', { method: 'POST' });
    expect(response?.status).toBe(204);
    expect(authHeaders()[1]).toBe('Bearer fresh');
    expect(restart).toHaveBeenCalledTimes(1);
  });

  it('hands back the 401 when asked not to retry', async () => {
    storeSession({ accessToken: jwtExpiringIn(600), refreshToken: 'r1', user });
    fetchMock.mockResolvedValue(new Response(null, { status: 401 }));
    const response = await authorizedFetch('/x', {}, { retryUnauthorized: false });
    expect(response?.status).toBe(401);
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });

  it('refuses to send the token outside the chat service', async () => {
    storeSession({ accessToken: jwtExpiringIn(600), refreshToken: 'r1', user });
    await expect(authorizedFetch('https://elsewhere.example/api/x')).rejects.toThrow(/outside the REST base/);
    expect(fetchMock).not.toHaveBeenCalled();
  });
});
