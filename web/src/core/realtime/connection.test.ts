import { api } from '../http/apiClient';
import { fakeAdapter, type FakeAdapter } from '../http/fakeAdapter.testing';
import { plainHttp } from '../http/plainHttp';
import { resetCredentialStoreForTests } from '../session/credentialStore';
import { storeSession } from '../session/authStore';
import { resetTokenRefreshForTests } from '../session/tokenRefresh';
import {
  joinChannel,
  joinConversation,
  joinedGroups,
  joinServer,
  leaveChannel,
  resetHubForTests,
  sendTyping,
  setHubTransportOptionsForTests,
  startSignalR,
} from './connection';
import { useConnectionStore, type ConnectionStatus } from './connectionStore';
import { FakeHub } from './testing/fakeHub';
import { sessionEndedByService } from '../session/sessionEndNotice';
import { readToken } from '../session/credentialStore';

vi.mock('../session/pageReload', () => ({ reloadPage: vi.fn() }));

let hub: FakeHub;
let statuses: ConnectionStatus[];
let service: FakeAdapter;
let unsubscribe: () => void;

beforeEach(() => {
  resetCredentialStoreForTests();
  resetTokenRefreshForTests();
  storeSession({ accessToken: 'a1', refreshToken: 'r1', user: { id: 'me' } as never });
  useConnectionStore.getState().reset();
  hub = new FakeHub();
  setHubTransportOptionsForTests(hub.options());
  // Reloads after events and reconnects go nowhere in these tests.
  service = fakeAdapter(() => ({ status: 503 }));
  api.defaults.adapter = service.adapter;
  statuses = [];
  unsubscribe = useConnectionStore.subscribe((s, prev) => {
    if (s.status !== prev.status) statuses.push(s.status);
  });
});

afterEach(async () => {
  unsubscribe();
  await resetHubForTests();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const status = () => useConnectionStore.getState().status;

describe('automatic reconnect', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  });

  it('retries after 0, 1, 3, 5 and 10 seconds, then ends disconnected', async () => {
    await startSignalR();
    expect(status()).toBe('connected');
    hub.refuse = true;
    const lostAt = Date.now();
    hub.drop();
    await vi.advanceTimersByTimeAsync(0);
    expect(status()).toBe('connecting');

    await vi.advanceTimersByTimeAsync(18_999);
    expect(status()).toBe('connecting');
    await vi.advanceTimersByTimeAsync(1);

    const retries = hub.connectAttempts.slice(1).map((at) => at - lostAt);
    expect(retries).toEqual([0, 1000, 4000, 9000, 19000]);
    expect(status()).toBe('disconnected');
    expect(useConnectionStore.getState().hasConnectedOnce).toBe(true);
    expect(useConnectionStore.getState().latencyMs).toBeNull();
    expect(joinedGroups()).toEqual({ serverIds: [], channelId: null, conversationId: null });
  });

  it('rejoins every desired group after the transport comes back', async () => {
    await startSignalR();
    await joinServer('s1');
    await joinChannel('c1');
    await joinConversation('d1');
    expect(hub.groups).toEqual(new Set(['Server:s1', 'Channel:c1', 'Conversation:d1']));

    hub.refuse = true;
    hub.drop();
    await vi.advanceTimersByTimeAsync(0);
    expect(hub.groups.size).toBe(0);
    hub.refuse = false;
    await vi.advanceTimersByTimeAsync(1000);

    expect(status()).toBe('connected');
    expect(hub.groups).toEqual(new Set(['Server:s1', 'Channel:c1', 'Conversation:d1']));
    expect(joinedGroups()).toEqual({ serverIds: ['s1'], channelId: 'c1', conversationId: 'd1' });
    expect(statuses).toEqual(['connecting', 'connected', 'connecting', 'connected']);
    // The resync asked for what the hub could not tell while it was away.
    expect(service.requests.some((request) => request.url === '/friends')).toBe(true);
  });

  it('shows a typing person until 3 s after their last event', async () => {
    await startSignalR();
    const typingIn = () => useConnectionStore.getState().typing.c1?.map((e) => e.userId) ?? [];
    for (let i = 0; i < 3; i++) {
      hub.emit('TypingStarted', { channelId: 'c1', userId: 'u2', username: 'deniz', displayName: 'Deniz' });
      await vi.advanceTimersByTimeAsync(1000);
    }
    // Last event at 2000 ms; now 3000 ms.
    await vi.advanceTimersByTimeAsync(1999);
    expect(typingIn()).toEqual(['u2']);
    await vi.advanceTimersByTimeAsync(1);
    expect(typingIn()).toEqual([]);
  });
});

describe('start', () => {
  it('shares one start between concurrent callers', async () => {
    await Promise.all([startSignalR(), startSignalR(), joinServer('s1')]);
    expect(hub.connectAttempts).toHaveLength(1);
    expect(status()).toBe('connected');
    expect(joinedGroups().serverIds).toEqual(['s1']);
  });

  it.each([
    { refusals: 1, outcome: 'connected' },
    { refusals: 2, outcome: 'disconnected' },
  ])('after $refusals authorisation refusal(s) refreshes once and ends $outcome', async ({ refusals, outcome }) => {
    hub.unauthorizedNegotiations = refusals;
    const refresh = fakeAdapter(() => ({
      status: 200,
      data: { accessToken: 'a2', refreshToken: 'r2', user: { id: 'me' } },
    }));
    plainHttp.defaults.adapter = refresh.adapter;
    await startSignalR();
    expect(refresh.requests).toHaveLength(1);
    expect(status()).toBe(outcome);
  });

  it('a close for authorisation asks the service at once, and its refusal ends the session', async () => {
    const refresh = fakeAdapter(() => ({ status: 401, data: { code: 'auth.refresh_token_invalid' } }));
    plainHttp.defaults.adapter = refresh.adapter;
    await startSignalR();
    hub.closeWithError('Unauthorized: the session has ended.');
    await vi.waitFor(() => expect(sessionEndedByService()).toBe(true));
    expect(refresh.requests).toHaveLength(1);
    expect(status()).toBe('disconnected');
    expect(readToken('refreshToken')).toBeNull();
  });

  it('sends typing only while connected', async () => {
    await sendTyping('c1');
    expect(hub.calls('StartTyping')).toEqual([]);
    await startSignalR();
    await sendTyping('c1');
    expect(hub.calls('StartTyping')).toEqual([['c1']]);
  });
});

describe('group reconciliation', () => {
  const slowJoins = () => {
    hub.methods.JoinChannel = () => new Promise((resolve) => setTimeout(resolve, 5));
    hub.methods.LeaveChannel = () => new Promise((resolve) => setTimeout(resolve, 3));
  };

  it.each([
    { name: 'a newer channel wins', steps: ['+a', '+b'], expected: 'b' },
    { name: 'a channel left while its join is on the wire stays left', steps: ['+a', '-a'], expected: null },
    { name: 'thread opened and closed over a channel', steps: ['+ch', '+th', '-th'], expected: null },
    { name: 'many quick switches end on the last', steps: ['+a', '+b', '-b', '+c', '+d'], expected: 'd' },
  ])('$name', async ({ steps, expected }) => {
    await startSignalR();
    slowJoins();
    const calls = steps.map((step) => (step[0] === '+' ? joinChannel(step.slice(1)) : leaveChannel(step.slice(1))));
    await Promise.allSettled(calls);
    // Let any run queued by the last call finish.
    await leaveChannel('none');
    expect(joinedGroups().channelId).toBe(expected);
    const held = [...hub.groups].filter((g) => g.startsWith('Channel:'));
    expect(held).toEqual(expected ? [`Channel:${expected}`] : []);
  });

  it('a refused join leaves the group not joined and the next change tries again', async () => {
    await startSignalR();
    let refuse = true;
    hub.methods.JoinServer = () => {
      if (refuse) throw new Error('You are not a member of this server.');
    };
    await expect(joinServer('s1')).rejects.toThrow();
    expect(joinedGroups().serverIds).toEqual([]);
    refuse = false;
    await joinChannel('c1');
    expect(joinedGroups()).toMatchObject({ serverIds: ['s1'], channelId: 'c1' });
  });
});
