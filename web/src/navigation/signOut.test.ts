import { storeSession, useAuthStore } from '../core/session/authStore';
import { resetCredentialStoreForTests, readToken } from '../core/session/credentialStore';
import { sessionEnding } from '../core/session/sessionEvents';
import { useVoiceStore } from '../voice/voiceStore';
import { resetStoresOnSignOut } from './signOutResets';

const storedUser = { id: 'u1', username: 'ada', displayName: 'Ada' };
let stopResets: () => void;

beforeEach(() => {
  resetCredentialStoreForTests();
  localStorage.clear();
  sessionStorage.clear();
  useAuthStore.setState({ user: null, isAuthenticated: false, restored: false });
  stopResets = resetStoresOnSignOut();
});
afterEach(() => stopResets());

describe('sign-out', () => {
  it('leaves voice before the hub stops, then clears the session and resets the stores', async () => {
    const order: string[] = [];
    const offVoice = sessionEnding.subscribe(async () => {
      order.push(`leave voice (token ${readToken('accessToken') ? 'present' : 'gone'})`);
    });
    const offHub = sessionEnding.subscribe(async () => {
      order.push('stop hub');
    });
    storeSession({ user: storedUser as never, accessToken: 'acc', refreshToken: 'ref' });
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
    const off = sessionEnding.subscribe(async () => {
      throw new Error('media server gone');
    });
    storeSession({ user: storedUser as never, accessToken: 'acc', refreshToken: 'ref' });
    await useAuthStore.getState().logout();
    off();
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    expect(readToken('accessToken')).toBeNull();
  });
});
