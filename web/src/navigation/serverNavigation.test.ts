import { useCommunityStore } from '../core/community/communityStore';
import { channel } from '../test/fixtures/storeFixtures';
import { leaveVoiceRoom } from '../voice/voiceService';
import { useVoiceStore } from '../voice/voiceStore';
import { leaveVoiceForViews } from './serverNavigation';

vi.mock('../voice/voiceService', () => ({ leaveVoiceRoom: vi.fn(), joinVoiceChannel: vi.fn() }));
vi.mock('../core/notifications/notificationOperations', () => ({ markChannelRead: vi.fn(async () => undefined) }));

/** The channel the centre showed at the moment the leave went out. */
let centreAtLeave: string | null | undefined;

describe('leaving the voice room from a view', () => {
  beforeEach(() => {
    centreAtLeave = undefined;
    vi.mocked(leaveVoiceRoom).mockReset();
    vi.mocked(leaveVoiceRoom).mockImplementation(async () => {
      centreAtLeave = useCommunityStore.getState().activeChannelId;
    });
    useCommunityStore.getState().reset();
    const community = useCommunityStore.getState();
    community.setServers([{ id: 's1' } as never]);
    community.setChannels('s1', [
      channel('news', 'announcement'),
      channel('general', 'text'),
      channel('v1', 'voice'),
      channel('random', 'text'),
    ]);
    useVoiceStore.setState({ activeScope: 'channel', activeChannelId: 'v1' });
  });

  it.each([
    ['the text channel the user came from', 'v1', 'random', 'random'],
    ['the first text channel without one to go back to', 'v1', null, 'general'],
    ['the first text channel when the one left behind is gone', 'v1', 'deleted', 'general'],
    ['the text channel the user is reading, untouched', 'random', 'random', 'random'],
  ])('shows %s, then leaves', async (_, shown, lastText, expected) => {
    useCommunityStore.setState({ activeServerId: 's1', activeChannelId: shown, activeTextChannelId: lastText });
    await leaveVoiceForViews();
    expect(useCommunityStore.getState()).toMatchObject({ activeChannelId: expected, activeTextChannelId: expected });
    expect(leaveVoiceRoom).toHaveBeenCalledTimes(1);
    expect(centreAtLeave).toBe(expected);
  });
});
