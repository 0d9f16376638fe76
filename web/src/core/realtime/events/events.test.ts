import type { NotificationRecord, Server } from '../../api/types';
import { setLocalePreference } from '../../i18n';
import { storeSession } from '../../session/tokenRefresh';
import { useChannelMessageStore } from '../../messages/channelMessageStore';
import { useCommunityStore } from '../../community/communityStore';
import { useReadStateStore } from '../../messages/readStateStore';
import { useToastStore } from '../../toasts/toastStore';
import { channel, message, unicode } from '../../../test/fixtures/storeFixtures';
import { useVoiceStore } from '../../../voice/voiceStore';
import { installNotificationSink, installVoiceService, type NotificationSink, type VoiceServiceLink } from '../seams';
import { createTypingIndicators } from '../typing';
import { setWindowInViewForTests } from '../windowAttention';
import { useConnectionStore } from '../connectionStore';
import { hubEvents } from '.';
import type { EventContext } from './types';

const context = (): EventContext => ({
  hub: { leaveChannel: vi.fn(async () => undefined), leaveServer: vi.fn(async () => undefined) },
  typing: createTypingIndicators(() => useConnectionStore.getState()),
});
const fire = (event: string, payload: unknown, ctx = context()) => hubEvents[event](payload, ctx);

let windowInView = true;
let sink: { [K in keyof NotificationSink]: ReturnType<typeof vi.fn> };
let voice: { [K in keyof VoiceServiceLink]: ReturnType<typeof vi.fn> };
const uninstall: Array<() => void> = [];
let fetchMock: ReturnType<typeof vi.fn>;

beforeEach(() => {
  storeSession({ accessToken: 'a1', refreshToken: 'r1', user: { id: 'me' } as never });
  useChannelMessageStore.getState().reset();
  useReadStateStore.getState().reset();
  useCommunityStore.getState().reset();
  useVoiceStore.getState().resetAll();
  windowInView = true;
  setWindowInViewForTests(() => windowInView);
  sink = {
    applyCountsSnapshot: vi.fn(),
    upsertNotification: vi.fn(),
    markNotificationAsRead: vi.fn(),
    markConversationNotificationsAsRead: vi.fn(),
    offerNativeNotification: vi.fn(),
  };
  voice = {
    leaveVoiceChannel: vi.fn(async () => undefined),
    joinVoiceChannel: vi.fn(async () => undefined),
    toggleMute: vi.fn(async () => undefined),
    toggleDeafen: vi.fn(async () => undefined),
    syncServerVoiceMuteState: vi.fn(),
    refreshConversationVoiceParticipants: vi.fn(),
    syncStageSpeakingRights: vi.fn(),
    playSoundboardClip: vi.fn(),
  };
  uninstall.push(installNotificationSink(sink as unknown as NotificationSink), installVoiceService(voice as unknown as VoiceServiceLink));
  fetchMock = vi.fn(async () => new Response('{}', { status: 200 }));
  vi.stubGlobal('fetch', fetchMock);
});

afterEach(() => {
  uninstall.splice(0).forEach((off) => off());
  setWindowInViewForTests(null);
  vi.unstubAllGlobals();
});

describe('NewMessage and unread counts', () => {
  const unread = () => useReadStateStore.getState().counts.c1 ?? 0;

  it.each([
    { name: 'channel in view at the bottom, window seen', atBottom: true, inView: true, author: 'u2', counted: 0 },
    { name: 'channel in view but scrolled up', atBottom: false, inView: true, author: 'u2', counted: 1 },
    { name: 'channel at the bottom in a hidden or unfocused window', atBottom: true, inView: false, author: 'u2', counted: 1 },
    { name: 'own message elsewhere', atBottom: false, inView: true, author: 'me', counted: 0 },
  ])('$name', ({ atBottom, inView, author, counted }) => {
    useReadStateStore.getState().setViewportState('c1', atBottom);
    windowInView = inView;
    const incoming = message('m1', { channelId: 'c1', authorId: author });
    fire('NewMessage', incoming);
    fire('NewMessage', { ...incoming });
    expect(useChannelMessageStore.getState().messages.c1?.map((m) => m.id)).toEqual(['m1']);
    expect(unread()).toBe(counted);
  });

  it('a reaction event keeps only the listed flags; a new emoji is not the user\'s', () => {
    useChannelMessageStore.getState().setMessages('c1', [message('m1', { channelId: 'c1', reactions: [unicode('👍', 1, true)] })], false, null);
    fire('MessageReactionUpdated', { channelId: 'c1', messageId: 'm1', reactions: [unicode('👍', 2, false), unicode('🎉', 1, true)] });
    const reactions = useChannelMessageStore.getState().messages.c1[0].reactions;
    expect(reactions.map((r) => [r.key, r.count, r.reactedByCurrentUser])).toEqual([
      ['👍', 2, true],
      ['🎉', 1, false],
    ]);
  });
});

describe('NotificationCreated', () => {
  const record = (extra: Partial<NotificationRecord> = {}): NotificationRecord => ({
    id: 'n1',
    type: 'user_tagged',
    friendshipId: null,
    serverId: 's1',
    serverName: 'S',
    channelId: 'c1',
    channelName: 'general',
    messageId: 'm1',
    conversationId: null,
    conversationName: null,
    conversationMessageId: null,
    actor: { userId: 'u2', displayName: 'Deniz', avatarUrl: null },
    title: 't',
    body: 'b',
    isRead: false,
    createdAt: '2026-01-01T00:00:00Z',
    readAt: null,
    ...extra,
  });
  const receiptSent = () => fetchMock.mock.calls.some(([url]) => String(url).endsWith('/notifications/read'));

  it('is consumed with a read receipt for the channel in view', async () => {
    useCommunityStore.setState({ activeChannelId: 'c1' });
    await fire('NotificationCreated', record());
    expect(sink.markNotificationAsRead).toHaveBeenCalledWith('n1');
    expect(sink.upsertNotification).not.toHaveBeenCalled();
    expect(sink.offerNativeNotification).not.toHaveBeenCalled();
    expect(receiptSent()).toBe(true);
  });

  it('reaches the list and the native path while the window is hidden, even for the active channel', async () => {
    useCommunityStore.setState({ activeChannelId: 'c1' });
    windowInView = false;
    await fire('NotificationCreated', record());
    expect(sink.markNotificationAsRead).not.toHaveBeenCalled();
    expect(sink.upsertNotification).toHaveBeenCalledWith(expect.objectContaining({ id: 'n1', type: 'channelTag' }));
    expect(sink.offerNativeNotification).toHaveBeenCalled();
    expect(receiptSent()).toBe(false);
  });

  it('ignores the user\'s own actions', async () => {
    await fire('NotificationCreated', record({ actor: { userId: 'me', displayName: 'Me', avatarUrl: null } }));
    expect(sink.upsertNotification).not.toHaveBeenCalled();
  });
});

describe('server loss', () => {
  beforeEach(() => {
    const community = useCommunityStore.getState();
    community.setServers([{ id: 's1' } as Server, { id: 's2' } as Server]);
    community.setChannels('s1', [channel('c1', 'text'), channel('v1', 'voice')]);
    useCommunityStore.setState({ activeServerId: 's1', activeChannelId: 'c1' });
    useVoiceStore.setState({ activeScope: 'channel', activeChannelId: 'v1' });
  });

  it('a ban of another member changes nothing here', async () => {
    const ctx = context();
    await fire('ServerBanStateChanged', { serverId: 's1', userId: 'u2', isActive: true }, ctx);
    expect(useCommunityStore.getState().servers).toHaveLength(2);
    expect(ctx.hub.leaveServer).not.toHaveBeenCalled();
  });

  it('the own ban leaves the voice room and the groups and drops the server', async () => {
    const ctx = context();
    await fire('ServerBanStateChanged', { serverId: 's1', userId: 'me', isActive: true }, ctx);
    expect(voice.leaveVoiceChannel).toHaveBeenCalled();
    expect(ctx.hub.leaveChannel).toHaveBeenCalledWith('c1');
    expect(ctx.hub.leaveServer).toHaveBeenCalledWith('s1');
    expect(useCommunityStore.getState().servers.map((s) => s.id)).toEqual(['s2']);
    expect(useCommunityStore.getState().activeServerId).toBeNull();
  });
});

describe('voice invitations', () => {
  beforeEach(() => setLocalePreference('en'));
  afterEach(() => setLocalePreference('system'));

  it.each([
    { actorUserId: 'me', toasts: [] },
    { actorUserId: 'u2', toasts: ['Deniz is inviting you to voice chat for voice chat'] },
  ])('a ring from $actorUserId', async ({ actorUserId, toasts }) => {
    useToastStore.setState({ toasts: [] });
    await fire('ConversationVoicePingReceived', { conversationId: 'd1', conversationName: '  ', actorUserId, actorDisplayName: ' Deniz ' });
    expect(useToastStore.getState().toasts.map((t) => t.message)).toEqual(toasts);
  });
});
