import { setLocalePreference } from '../core/i18n';
import type { EventContext } from '../core/realtime/events/types';
import { storeSession } from '../core/session/authStore';
import { useToastStore } from '../core/toasts/toastStore';
import { voiceHubEvents } from './voiceHubEvents';
import { applyOccupancySnapshot } from './voiceSetup';
import { refreshConversationVoiceParticipants, syncServerVoiceMuteState } from './voiceService';
import { useVoiceStore } from './voiceStore';

vi.mock('./voiceService', () => ({
  refreshConversationVoiceParticipants: vi.fn(async () => undefined),
  syncServerVoiceMuteState: vi.fn(async () => undefined),
  moveToVoiceChannel: vi.fn(async () => undefined),
  syncStageSpeakingRights: vi.fn(async () => undefined),
  leaveVoiceRoom: vi.fn(async () => undefined),
  applySettingsChange: vi.fn(),
}));

const fire = (event: string, payload: unknown) => voiceHubEvents[event](payload, {} as EventContext);

beforeEach(() => {
  vi.clearAllMocks();
  vi.stubGlobal(
    'fetch',
    vi.fn(async () => new Response('{}', { status: 200 })),
  );
  storeSession({ accessToken: 'a1', refreshToken: 'r1', user: { id: 'me' } as never });
  useVoiceStore.getState().resetAll();
});
afterEach(() => vi.unstubAllGlobals());

describe('voice invitations', () => {
  beforeEach(() => setLocalePreference('en'));
  afterEach(() => setLocalePreference('system'));

  it.each([
    { actorUserId: 'me', toasts: [], refreshed: false },
    { actorUserId: 'u2', toasts: ['Deniz is inviting you to voice chat for voice chat'], refreshed: true },
  ])('a ring from $actorUserId', async ({ actorUserId, toasts, refreshed }) => {
    useToastStore.setState({ toasts: [] });
    await fire('ConversationVoicePingReceived', {
      conversationId: 'd1',
      conversationName: '  ',
      actorUserId,
      actorDisplayName: ' Deniz ',
    });
    expect(useToastStore.getState().toasts.map((t) => t.message)).toEqual(toasts);
    expect(vi.mocked(refreshConversationVoiceParticipants).mock.calls.length > 0).toBe(refreshed);
  });
});

describe('server and profile events that touch the room', () => {
  it.each([
    [{ serverId: 's1', isMuted: true }, [['s1', true]]],
    [{ serverId: 's1', isMuted: 'yes' }, []],
  ])('a server mute %o reaches the microphone as %o', async (payload, calls) => {
    await fire('ServerMuteStateChanged', payload);
    expect(vi.mocked(syncServerVoiceMuteState).mock.calls).toEqual(calls);
  });

  it('a new name and picture reach the occupant rows', () => {
    applyOccupancySnapshot({
      serverId: 's1',
      voiceChannelIds: ['lobby'],
      entries: [{ channelId: 'lobby', participants: [{ userId: 'u2', displayName: 'Bo', avatarUrl: null }] }],
    });
    fire('UserProfileUpdated', { userId: 'u2', displayName: 'Bora', avatarUrl: 'https://x/a.png' });
    expect(useVoiceStore.getState().channelParticipants.lobby[0]).toMatchObject({
      displayName: 'Bora',
      avatarUrl: 'https://x/a.png',
    });
  });
});

describe('occupancy from a server snapshot', () => {
  it('lists every voice channel, quiet rows for the listed occupants and none for the rest', () => {
    applyOccupancySnapshot({
      serverId: 's1',
      voiceChannelIds: ['lobby', 'stage'],
      entries: [{ channelId: 'lobby', participants: [{ userId: 'u2', displayName: '', avatarUrl: null }] }],
    });
    expect(useVoiceStore.getState().channelParticipants).toEqual({
      lobby: [
        {
          userId: 'u2',
          displayName: 'u2',
          avatarUrl: null,
          isMuted: false,
          isSpeaking: false,
          isScreenSharing: false,
          screenShareLabel: null,
        },
      ],
      stage: [],
    });
  });
});
