import { createVoiceDefaults, useVoiceStore } from './voiceStore';
import type { CameraTrackEntry, ScreenShareEntry, VoiceParticipant } from './voiceTypes';

const row = (userId: string, extra: Partial<VoiceParticipant> = {}): VoiceParticipant => ({
  userId,
  displayName: userId.toUpperCase(),
  avatarUrl: null,
  isMuted: false,
  isSpeaking: false,
  isScreenSharing: false,
  screenShareLabel: null,
  ...extra,
});

const share = (userId: string): ScreenShareEntry => ({
  userId,
  displayName: userId,
  label: 'Window share',
  surfaceLabel: 'Window',
  isLocal: false,
  videoTrack: null,
  audioTrack: null,
});

const s = () => useVoiceStore.getState();
const ids = (rows: VoiceParticipant[] | undefined) => rows?.map((r) => r.userId);

beforeEach(() => {
  useVoiceStore.setState(createVoiceDefaults());
});

describe('joined room rows', () => {
  beforeEach(() => {
    s().setActiveChannel('c1');
    s().setParticipants([row('a'), row('b')]);
  });

  it('mirrors the participants into the active channel list', () => {
    expect(ids(s().channelParticipants.c1)).toEqual(['a', 'b']);
    expect(s().conversationParticipants).toEqual({});
  });

  it('replaces an existing row and moves it to the end when added again', () => {
    s().addParticipant(row('a', { isMuted: true }));
    expect(ids(s().participants)).toEqual(['b', 'a']);
    expect(ids(s().channelParticipants.c1)).toEqual(['b', 'a']);
    expect(s().participants[1].isMuted).toBe(true);
  });

  it('patches a row in place and creates none for an unknown user', () => {
    const before = s();
    s().updateParticipant('b', { isSpeaking: true });
    expect(s().participants.map((r) => r.isSpeaking)).toEqual([false, true]);
    expect(s().channelParticipants.c1[1].isSpeaking).toBe(true);
    expect(before.participants[1].isSpeaking).toBe(false);

    const unchanged = s();
    s().updateParticipant('zz', { isSpeaking: true });
    expect(s()).toBe(unchanged);
  });

  it('starts the active room list from the participants when an update finds none', () => {
    useVoiceStore.setState({ channelParticipants: {} });
    s().updateParticipant('a', { isMuted: true });
    expect(s().channelParticipants.c1?.map((r) => [r.userId, r.isMuted])).toEqual([
      ['a', true],
      ['b', false],
    ]);
  });

  it('removing the user whose share is open closes the share view and drops the share', () => {
    s().setScreenShares([share('a'), share('b')]);
    s().setActiveScreenShare('a');
    s().removeParticipant('a');
    expect(ids(s().participants)).toEqual(['b']);
    expect(ids(s().channelParticipants.c1)).toEqual(['b']);
    expect(s().screenShares.map((x) => x.userId)).toEqual(['b']);
    expect(s().activeScreenShareUserId).toBeNull();
  });
});

describe('scopes', () => {
  it('switching to a conversation clears the channel and null clears the scope', () => {
    s().setActiveChannel('c1');
    s().setActiveConversation('dm1');
    expect(s()).toMatchObject({ activeScope: 'conversation', activeConversationId: 'dm1', activeChannelId: null });
    s().setActiveConversation(null);
    expect(s()).toMatchObject({ activeScope: null, activeConversationId: null, activeChannelId: null });
  });

  it('keeps conversation rows in the conversation map', () => {
    s().setActiveConversation('dm1');
    s().setParticipants([row('a')]);
    s().addParticipant(row('b'));
    expect(ids(s().conversationParticipants.dm1)).toEqual(['a', 'b']);
    expect(s().channelParticipants).toEqual({});
  });
});

describe('occupancy maps', () => {
  it('a snapshot sets the listed channels (empty when missing) and leaves the others', () => {
    s().upsertChannelParticipant('other', row('x'));
    s().setChannelParticipantsSnapshot(['c1', 'c2'], { c1: [row('a')] });
    expect(s().channelParticipants).toEqual({ other: [row('x')], c1: [row('a')], c2: [] });
  });

  it('upserts keep order except for the replaced row and removal leaves the rest', () => {
    s().upsertChannelParticipant('c1', row('a'));
    s().upsertChannelParticipant('c1', row('b'));
    s().upsertChannelParticipant('c1', row('c'));
    s().upsertChannelParticipant('c1', row('a', { isMuted: true }));
    expect(ids(s().channelParticipants.c1)).toEqual(['b', 'c', 'a']);
    s().removeChannelParticipant('c1', 'c');
    expect(ids(s().channelParticipants.c1)).toEqual(['b', 'a']);
    s().upsertConversationParticipant('dm', row('q'));
    s().removeConversationParticipant('dm', 'q');
    expect(s().conversationParticipants.dm).toEqual([]);
  });

  it('profile updates reach every list and the share names', () => {
    s().setActiveChannel('c1');
    s().setParticipants([row('a')]);
    s().upsertChannelParticipant('c2', row('a'));
    s().upsertConversationParticipant('dm', row('a'));
    s().setScreenShares([share('a')]);
    s().updateUserProfile('a', { displayName: 'Ada', avatarUrl: 'x.png' });
    const all = [
      s().participants[0],
      s().channelParticipants.c1[0],
      s().channelParticipants.c2[0],
      s().conversationParticipants.dm[0],
    ];
    expect(all.every((r) => r.displayName === 'Ada' && r.avatarUrl === 'x.png')).toBe(true);
    expect(s().screenShares[0].displayName).toBe('Ada');
  });
});

describe('shares and cameras', () => {
  it('a share list without the open share closes the share view', () => {
    s().setScreenShares([share('a'), share('b')]);
    s().setActiveScreenShare('b');
    s().setScreenShares([share('a'), share('b')]);
    expect(s().activeScreenShareUserId).toBe('b');
    s().setScreenShares([share('a')]);
    expect(s().activeScreenShareUserId).toBeNull();
  });

  it('a camera list without a local entry turns the own camera off', () => {
    const track = {};
    const local: CameraTrackEntry = { userId: 'me', isLocal: true, videoTrack: track };
    s().setLocalCameraEnabled(true);
    s().setCameraTracks([local]);
    expect(s().localCameraEnabled).toBe(true);
    s().setCameraTracks([{ ...local, userId: 'x', isLocal: false }]);
    expect(s().localCameraEnabled).toBe(false);
  });
});

describe('resets', () => {
  beforeEach(() => {
    s().setActiveChannel('c1');
    s().setParticipants([row('a')]);
    s().setConversationParticipantsSnapshot(['dm'], { dm: [row('b')] });
    s().setMuted(true);
    s().setScreenSharePreferences({ resolution: '720p', frameRate: 60, includeAudio: true, contentHint: 'motion' });
  });

  it('resetConnection keeps the occupancy of channels and conversations', () => {
    s().resetConnection();
    expect(s()).toMatchObject({ activeScope: null, participants: [], isMuted: false });
    expect(s().screenSharePreferences).toEqual(createVoiceDefaults().screenSharePreferences);
    expect(ids(s().channelParticipants.c1)).toEqual(['a']);
    expect(ids(s().conversationParticipants.dm)).toEqual(['b']);
  });

  it('resetAll empties the occupancy too', () => {
    s().resetAll();
    expect(s().channelParticipants).toEqual({});
    expect(s().conversationParticipants).toEqual({});
  });
});

it('plain subscribers get the new and the previous state', () => {
  const seen: Array<[boolean, boolean]> = [];
  const stop = useVoiceStore.subscribe((next, previous) => seen.push([next.isDeafened, previous.isDeafened]));
  s().setDeafened(true);
  s().setDeafened(true);
  stop();
  expect(seen).toEqual([[true, false]]);
});
