import { api } from '../http/apiClient';
import { fakeAdapter, type FakeAdapter } from '../http/fakeAdapter.testing';
import { resetCredentialStoreForTests } from '../session/credentialStore';
import { storeSession } from '../session/authStore';
import { resetTokenRefreshForTests } from '../session/tokenRefresh';
import { joinServer, resetHubForTests, setHubTransportOptionsForTests, startSignalR } from './connection';
import { useConnectionStore } from './connectionStore';
import { retryWhileClosed } from './retryWhileClosed';
import { FakeHub } from './testing/fakeHub';

let hub: FakeHub;
let service: FakeAdapter;
let signedIn: boolean;
let stopRetrying: () => void;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  resetCredentialStoreForTests();
  resetTokenRefreshForTests();
  storeSession({ accessToken: 'a1', refreshToken: 'r1', user: { id: 'me' } as never });
  useConnectionStore.getState().reset();
  hub = new FakeHub();
  setHubTransportOptionsForTests(hub.options());
  service = fakeAdapter(() => ({ status: 503 }));
  api.defaults.adapter = service.adapter;
  signedIn = true;
  stopRetrying = retryWhileClosed({ start: startSignalR, isSignedIn: () => signedIn });
});

afterEach(async () => {
  stopRetrying();
  await resetHubForTests();
  vi.useRealTimers();
});

const status = () => useConnectionStore.getState().status;

/** Connects, then loses the hub for longer than the automatic reconnect keeps trying. */
async function outlastReconnects(): Promise<void> {
  await startSignalR();
  await joinServer('s1');
  hub.refuse = true;
  hub.drop();
  await vi.advanceTimersByTimeAsync(19_000);
  expect(status()).toBe('disconnected');
  hub.refuse = false;
  service.requests.length = 0;
}

describe('after an outage longer than the automatic reconnect', () => {
  it.each([
    { trigger: 'the browser coming back online', act: () => window.dispatchEvent(new Event('online')) },
    { trigger: 'the window regaining focus', act: () => window.dispatchEvent(new Event('focus')) },
  ])('connects again on $trigger, rejoins and resyncs', async ({ act }) => {
    await outlastReconnects();
    act();
    await vi.advanceTimersByTimeAsync(0);
    expect(status()).toBe('connected');
    expect(hub.groups).toEqual(new Set(['Server:s1']));
    expect(service.requests.some((request) => request.url === '/friends')).toBe(true);
  });

  it('tries again every 30 s while closed, and stops once connected', async () => {
    await outlastReconnects();
    hub.refuse = true;
    const closedAt = Date.now();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(hub.connectAttempts.filter((at) => at > closedAt).map((at) => at - closedAt)).toEqual([30_000, 60_000]);
    expect(status()).not.toBe('connected');

    hub.refuse = false;
    await vi.advanceTimersByTimeAsync(30_000);
    expect(status()).toBe('connected');
    const attempts = hub.connectAttempts.length;
    await vi.advanceTimersByTimeAsync(90_000);
    expect(hub.connectAttempts).toHaveLength(attempts);
  });

  it('does nothing once signed out', async () => {
    await outlastReconnects();
    signedIn = false;
    const attempts = hub.connectAttempts.length;
    window.dispatchEvent(new Event('online'));
    await vi.advanceTimersByTimeAsync(60_000);
    expect(hub.connectAttempts).toHaveLength(attempts);
    expect(status()).toBe('disconnected');
  });
});
