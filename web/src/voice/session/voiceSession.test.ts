import type { VoiceJoinAnswer } from '../../core/api/types';

/** A controllable promise. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const hoisted = vi.hoisted(() => ({
  rooms: [] as Array<{ url: string | null; connected: boolean; disconnects: number; drop(): void }>,
  connectGate: null as null | (() => Promise<void>),
  joinCalls: [] as Array<{ id: string; answer: ReturnType<typeof deferredAnswer> }>,
  leaves: [] as string[],
  disconnectGate: null as null | (() => Promise<void>),
}));

function deferredAnswer() {
  return deferred<VoiceJoinAnswer>();
}

vi.mock('livekit-client', async (importOriginal) => {
  const actual = await importOriginal<typeof import('livekit-client')>();
  class FakeParticipant {
    // As in the media library, the identity is known only once the room is connected.
    identity = '';
    name = 'Me';
    isSpeaking = false;
    isMicrophoneEnabled = false;
    connectionQuality = actual.ConnectionQuality.Good;
    audioTrackPublications = new Map();
    on() {
      return this;
    }
  }
  class FakeRoom {
    state = {
      url: null as string | null,
      connected: false,
      disconnects: 0,
      // The network drops the connection.
      drop: () => {
        this.state.connected = false;
        this.handlers.get(actual.RoomEvent.Disconnected)?.();
      },
    };
    localParticipant = new FakeParticipant();
    remoteParticipants = new Map();
    private handlers = new Map<string, (...args: unknown[]) => void>();
    constructor() {
      hoisted.rooms.push(this.state);
    }
    on(event: string, handler: (...args: unknown[]) => void) {
      this.handlers.set(event, handler);
      return this;
    }
    async connect(url: string) {
      this.state.url = url;
      await hoisted.connectGate?.();
      if (this.state.disconnects > 0) throw new Error('client initiated disconnect');
      this.state.connected = true;
      this.localParticipant.identity = 'me';
    }
    async disconnect() {
      await hoisted.disconnectGate?.();
      this.state.disconnects += 1;
      const was = this.state.connected;
      this.state.connected = false;
      if (was) this.handlers.get(actual.RoomEvent.Disconnected)?.();
    }
    async switchActiveDevice() {
      return true;
    }
  }
  return {
    ...actual,
    Room: FakeRoom,
    createLocalAudioTrack: vi.fn(async () => Promise.reject(new Error('no device'))),
  };
});

vi.mock('../../core/api/voiceApi', () => ({
  voiceApi: {
    joinChannel: (id: string) => {
      const answer = deferredAnswer();
      hoisted.joinCalls.push({ id, answer });
      return answer.promise;
    },
    leaveChannel: async (id: string) => {
      hoisted.leaves.push(id);
    },
  },
}));
vi.mock('../../core/api/conversationApi', () => ({
  conversationApi: {
    joinVoice: async () => Promise.reject(new Error('not used')),
    leaveVoice: async () => undefined,
  },
}));

const { joinVoiceChannel, leaveVoiceRoom } = await import('./voiceSession');
const { createLocalAudioTrack } = await import('livekit-client');
const { activeRoomTarget } = await import('./leaveQueue');
const { useCommunityStore } = await import('../../core/community/communityStore');
const { channel, member } = await import('../../test/fixtures/storeFixtures');
const { useVoiceStore } = await import('../voiceStore');
const { runtime } = await import('./runtime');
const { useToastStore } = await import('../../core/toasts/toastStore');
const { writeStoredUser } = await import('../../core/session/sessionPersistence');
const { PENDING_LEAVES_KEY } = await import('./pendingLeaves');

const grant = (url: string): VoiceJoinAnswer => ({ token: 't', url, participants: [], canPublishMicrophone: false });
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(async () => {
  await leaveVoiceRoom({ playSound: false });
  hoisted.rooms.length = 0;
  hoisted.joinCalls.length = 0;
  hoisted.leaves.length = 0;
  hoisted.connectGate = null;
  hoisted.disconnectGate = null;
  localStorage.clear();
  useVoiceStore.getState().resetAll();
  useCommunityStore.getState().reset();
  useToastStore.setState({ toasts: [] });
});

/** A join of `id` whose grant has arrived and whose media connection waits for the gate. */
async function connecting(id: string) {
  const gate = deferred<void>();
  hoisted.connectGate = () => gate.promise;
  const join = joinVoiceChannel(id);
  await settle();
  hoisted.joinCalls.at(-1)!.answer.resolve(grant(`wss://${id}`));
  await settle();
  return { gate, join };
}

describe('voice joins', () => {
  it('a join overtaken before its grant arrives never connects and leaves its room', async () => {
    const first = joinVoiceChannel('a');
    await settle();
    const second = joinVoiceChannel('b');
    await settle();
    hoisted.joinCalls[1].answer.resolve(grant('wss://b'));
    await second;
    hoisted.joinCalls[0].answer.resolve(grant('wss://a'));
    await first;

    expect(hoisted.rooms.filter((room) => room.connected).map((room) => room.url)).toEqual(['wss://b']);
    expect(useVoiceStore.getState()).toMatchObject({ activeChannelId: 'b', connecting: false });
    expect(hoisted.leaves).toEqual(['a']);
    expect(runtime.currentRoom).not.toBeNull();
  });

  it('a join overtaken while connecting disconnects only its own room', async () => {
    const { gate, join: first } = await connecting('a');
    hoisted.connectGate = null;
    const second = joinVoiceChannel('b');
    await settle();
    hoisted.joinCalls[1].answer.resolve(grant('wss://b'));
    gate.resolve();
    await Promise.all([first, second]);

    const [roomA, roomB] = hoisted.rooms;
    expect(roomA).toMatchObject({ connected: false });
    expect(roomB).toMatchObject({ connected: true, disconnects: 0 });
    expect(useVoiceStore.getState()).toMatchObject({ activeScope: 'channel', activeChannelId: 'b', connecting: false });
    expect(hoisted.leaves).toEqual(['a']);
    // The overtaken join showed no failure.
    expect(useToastStore.getState().toasts.filter((toast) => toast.type === 'error')).toEqual([]);
  });

  it('a second request for the room being joined waits for the first', async () => {
    const first = joinVoiceChannel('a');
    const again = joinVoiceChannel('a');
    await settle();
    hoisted.joinCalls[0].answer.resolve(grant('wss://a'));
    await Promise.all([first, again]);
    expect(hoisted.joinCalls).toHaveLength(1);
    expect(hoisted.rooms).toHaveLength(1);
  });

  it('a failed join call still sends the leave, ends idle and tells the user', async () => {
    const join = joinVoiceChannel('a');
    await settle();
    hoisted.joinCalls[0].answer.reject(new Error('503'));
    await join;
    expect(hoisted.leaves).toEqual(['a']);
    expect(useVoiceStore.getState()).toMatchObject({ activeScope: null, connecting: false });
    expect(useToastStore.getState().toasts.map((toast) => toast.type)).toContain('error');
  });

  it('a leave ends the session and sends the leave once', async () => {
    const join = joinVoiceChannel('a');
    await settle();
    hoisted.joinCalls[0].answer.resolve(grant('wss://a'));
    await join;
    await leaveVoiceRoom();
    expect(hoisted.rooms[0]).toMatchObject({ connected: false, disconnects: 1 });
    expect(hoisted.leaves).toEqual(['a']);
    expect(runtime.currentRoom).toBeNull();
    expect(useVoiceStore.getState().activeScope).toBeNull();
  });

  async function joined(id: string) {
    const join = joinVoiceChannel(id);
    await settle();
    hoisted.joinCalls.at(-1)!.answer.resolve(grant(`wss://${id}`));
    await join;
  }

  it('a leave resets the view at once, however long the network takes to say goodbye', async () => {
    await joined('a');
    const network = deferred<void>();
    hoisted.disconnectGate = () => network.promise;
    const leaving = leaveVoiceRoom();
    await settle();
    expect(useVoiceStore.getState()).toMatchObject({ activeScope: null, activeChannelId: null });
    expect(runtime.currentRoom).toBeNull();
    expect(hoisted.leaves).toEqual([]);
    network.resolve();
    await leaving;
    expect(hoisted.leaves).toEqual(['a']);
  });

  it('a leave made offline goes straight to the queue without a request', async () => {
    writeStoredUser({ id: 'u1', username: 'ana' } as never);
    await joined('a');
    const offline = vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    try {
      await leaveVoiceRoom();
    } finally {
      offline.mockRestore();
    }
    expect(hoisted.leaves).toEqual([]);
    expect(JSON.parse(localStorage.getItem(PENDING_LEAVES_KEY) ?? '[]')).toEqual([
      { userId: 'u1', scope: 'channel', roomId: 'a' },
    ]);
    expect(useVoiceStore.getState().activeScope).toBeNull();
  });

  it('a connection lost while the microphone opens ends the join: the room can be joined again', async () => {
    const microphone = deferred<never>();
    const track = { stop: vi.fn() };
    vi.mocked(createLocalAudioTrack).mockImplementationOnce(() => microphone.promise);
    const first = joinVoiceChannel('a');
    await settle();
    hoisted.joinCalls[0].answer.resolve({ ...grant('wss://a'), canPublishMicrophone: true });
    await settle();
    hoisted.rooms[0].drop();
    // Nothing is being joined any more, so a queued leave for the room is not taken for stale.
    expect(activeRoomTarget()).toBeNull();
    expect(hoisted.leaves).toEqual(['a']);

    const again = joinVoiceChannel('a');
    await settle();
    expect(hoisted.joinCalls).toHaveLength(2);
    // The late microphone of the lost join is released and leaves the new join alone.
    microphone.resolve(track as never);
    await first;
    expect(track.stop).toHaveBeenCalled();
    expect(useVoiceStore.getState().connecting).toBe(true);
    hoisted.joinCalls[1].answer.resolve(grant('wss://a'));
    await again;
    expect(hoisted.rooms[1]).toMatchObject({ connected: true });
    expect(runtime.connectingTo).toBeNull();
    expect(useVoiceStore.getState()).toMatchObject({ activeChannelId: 'a', connecting: false });
  });

  const toastsOf = (type: string) =>
    useToastStore
      .getState()
      .toasts.filter((toast) => toast.type === type)
      .map((toast) => toast.message);

  it('a room that drops before its media connection is up failed to join, and a click right after joins again', async () => {
    const { gate, join: first } = await connecting('a');
    hoisted.rooms[0].drop();
    expect(toastsOf('error')).toEqual(['The voice channel could not be joined.']);
    expect(useVoiceStore.getState()).toMatchObject({ activeScope: null, connecting: false });

    hoisted.connectGate = null;
    const again = joinVoiceChannel('a');
    await settle();
    expect(hoisted.joinCalls).toHaveLength(2);
    gate.reject(new Error('could not establish pc connection'));
    await first;
    hoisted.joinCalls[1].answer.resolve(grant('wss://a'));
    await again;
    expect(hoisted.rooms[1]).toMatchObject({ connected: true });
    expect(useVoiceStore.getState()).toMatchObject({ activeChannelId: 'a', connecting: false });
    expect(toastsOf('error')).toHaveLength(1);
  });

  it('a room that drops after its media connection was up is reported lost', async () => {
    await joined('a');
    hoisted.rooms[0].drop();
    expect(toastsOf('error')).toEqual(['The connection to the voice channel was lost.']);
  });

  it.each([
    ['NotFoundError', 'No microphone found — you can listen; others cannot hear you.'],
    ['NotAllowedError', 'No microphone found — you can listen; others cannot hear you.'],
    [
      'AbortError',
      'You joined the voice channel, but the microphone could not be enabled. On Windows, check desktop app microphone access in system privacy settings.',
    ],
  ])('a microphone that cannot be opened (%s) leaves the user listening, told once', async (name, text) => {
    const refusal = Object.assign(new Error('no microphone'), { name });
    vi.mocked(createLocalAudioTrack).mockRejectedValueOnce(refusal).mockRejectedValueOnce(refusal);
    const join = joinVoiceChannel('a');
    await settle();
    hoisted.joinCalls[0].answer.resolve({ ...grant('wss://a'), canPublishMicrophone: true });
    await join;
    expect(useVoiceStore.getState()).toMatchObject({
      activeChannelId: 'a',
      connecting: false,
      isMuted: true,
      microphoneUnavailable: true,
    });
    expect(runtime.currentRoom).not.toBeNull();
    expect(toastsOf('info')).toEqual([text]);
    expect(toastsOf('error')).toEqual([]);
    await leaveVoiceRoom();
    expect(useVoiceStore.getState().microphoneUnavailable).toBe(false);
  });

  it('a server-muted user shows muted from the join answer on, before the media connection', async () => {
    writeStoredUser({ id: 'me', username: 'me' } as never);
    useCommunityStore.getState().setChannels('s1', [channel('a', 'voice')]);
    useCommunityStore.getState().setMembers('s1', [member('me', { isMuted: true })]);
    const gate = deferred<void>();
    hoisted.connectGate = () => gate.promise;
    const join = joinVoiceChannel('a');
    await settle();
    const me = { userId: 'me', displayName: 'Me', avatarUrl: null };
    hoisted.joinCalls[0].answer.resolve({ ...grant('wss://a'), canPublishMicrophone: true, participants: [me] });
    await settle();
    expect(useVoiceStore.getState().isMuted).toBe(true);
    expect(useVoiceStore.getState().participants).toMatchObject([{ userId: 'me', isMuted: true }]);
    gate.resolve();
    await join;
    expect(useVoiceStore.getState().isMuted).toBe(true);
  });
});
