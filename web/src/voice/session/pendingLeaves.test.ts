import {
  FLUSH_DELAY_MS,
  PENDING_LEAVES_KEY,
  PendingLeaveQueue,
  leaveOutcome,
  type LeaveOutcome,
  type PendingLeaveEnvironment,
  type PendingVoiceLeave,
} from './pendingLeaves';

const ann = (roomId: string, scope: PendingVoiceLeave['scope'] = 'channel'): PendingVoiceLeave => ({
  userId: 'ann',
  scope,
  roomId,
});
const bob = (roomId: string): PendingVoiceLeave => ({ userId: 'bob', scope: 'channel', roomId });

function setup(answers: Record<string, LeaveOutcome | 'throw'> = {}) {
  const stored = new Map<string, string>();
  const storage = {
    getItem: (key: string) => stored.get(key) ?? null,
    setItem: (key: string, value: string) => void stored.set(key, value),
    removeItem: (key: string) => void stored.delete(key),
  } as Storage;
  const sent: string[] = [];
  const timers: Array<() => void> = [];
  const state = {
    user: 'ann' as string | null,
    online: true,
    active: null as { scope: PendingVoiceLeave['scope']; roomId: string } | null,
    /** Runs while a leave is being sent, to model events arriving meanwhile. */
    duringSend: (_leave: PendingVoiceLeave): void => undefined,
  };
  const env: PendingLeaveEnvironment = {
    storage: () => storage,
    signedInUserId: () => state.user,
    isOnline: () => state.online,
    activeRoom: () => state.active,
    async send(leave) {
      sent.push(`${leave.userId}:${leave.roomId}`);
      state.duringSend(leave);
      const answer = answers[leave.roomId] ?? 'done';
      if (answer === 'throw') throw new Error('network');
      return answer;
    },
    setTimer(run, ms) {
      expect(ms).toBe(FLUSH_DELAY_MS);
      timers.push(run);
    },
  };
  const queue = new PendingLeaveQueue(env);
  const rooms = () => queue.read().map((e) => `${e.userId}:${e.roomId}`);
  return { queue, state, sent, timers, rooms, stored };
}

describe('pending voice leaves', () => {
  it('re-queuing a room moves it to the end instead of adding a second entry', () => {
    const t = setup();
    t.queue.enqueue(ann('a'));
    t.queue.enqueue(ann('b'));
    t.queue.enqueue(ann('a'));
    expect(t.rooms()).toEqual(['ann:b', 'ann:a']);
  });

  it("sends only the signed-in user's leaves, oldest first", async () => {
    const t = setup();
    t.queue.enqueue(bob('x'));
    t.queue.enqueue(ann('a'));
    t.queue.enqueue(ann('b'));
    await t.queue.flush();
    expect(t.sent).toEqual(['ann:a', 'ann:b']);
    expect(t.rooms()).toEqual(['bob:x']);
  });

  it.each([
    { case: 'signed out', user: null, online: true },
    { case: 'offline', user: 'ann', online: false },
  ])('sends nothing while $case', async ({ user, online }) => {
    const t = setup();
    t.queue.enqueue(ann('a'));
    t.state.user = user;
    t.state.online = online;
    await t.queue.flush();
    expect(t.sent).toEqual([]);
    expect(t.rooms()).toEqual(['ann:a']);
  });

  it.each<[string, LeaveOutcome | 'throw', string[]]>([
    ['a transient failure keeps the entry and the later ones', 'keep', ['ann:a', 'ann:b']],
    ['a network failure keeps them too', 'throw', ['ann:a', 'ann:b']],
    ['a refusal settles the entry and the flush goes on', 'done', []],
  ])('%s', async (_case, answer, left) => {
    const t = setup({ a: answer });
    t.queue.enqueue(ann('a'));
    t.queue.enqueue(ann('b'));
    await t.queue.flush();
    expect(t.rooms()).toEqual(left);
  });

  it('drops, without sending, a leave for the room the user is in again', async () => {
    const t = setup();
    t.queue.enqueue(ann('a'));
    t.queue.enqueue(ann('b'));
    t.state.active = { scope: 'channel', roomId: 'a' };
    await t.queue.flush();
    expect(t.sent).toEqual(['ann:b']);
    expect(t.rooms()).toEqual([]);
  });

  it('forgets a queued leave when its room is joined again', () => {
    const t = setup();
    t.queue.enqueue(ann('a', 'conversation'));
    t.queue.enqueue(ann('a'));
    t.queue.forget(ann('a', 'conversation'));
    expect(t.queue.read()).toEqual([ann('a')]);
  });

  it('a leave queued during a flush stays stored and is sent by the follow-up flush', async () => {
    const t = setup();
    t.queue.enqueue(ann('a'));
    t.state.duringSend = (leave) => {
      if (leave.roomId === 'a') {
        t.queue.enqueue(ann('late'));
        void t.queue.flush(); // coalesced into one follow-up
      }
    };
    t.timers.shift()!(); // the enqueue's timer starts the flush
    await vi.waitFor(() => expect(t.rooms()).toEqual(['ann:late']));
    expect(t.timers).toHaveLength(1);
    t.timers.shift()!();
    await vi.waitFor(() => expect(t.rooms()).toEqual([]));
    expect(t.sent).toEqual(['ann:a', 'ann:late']);
  });

  it('schedules one timer at a time, and none while offline', () => {
    const t = setup();
    t.state.online = false;
    t.queue.enqueue(ann('a'));
    expect(t.timers).toHaveLength(0);
    t.state.online = true;
    t.queue.enqueue(ann('b'));
    t.queue.enqueue(ann('c'));
    expect(t.timers).toHaveLength(1);
  });

  it('reads a damaged record as far as it is valid', () => {
    const t = setup();
    t.stored.set(
      PENDING_LEAVES_KEY,
      JSON.stringify([
        ann('a'),
        { userId: 'ann', scope: 'room', roomId: 'x' },
        { scope: 'channel', roomId: 'y' },
        'z',
        bob(' '),
      ]),
    );
    expect(t.queue.read()).toEqual([ann('a')]);
    t.stored.set(PENDING_LEAVES_KEY, '{not json');
    expect(t.queue.read()).toEqual([]);
  });

  it.each([
    [204, 'done'],
    [404, 'done'],
    [403, 'done'],
    [401, 'keep'],
    [408, 'keep'],
    [429, 'keep'],
    [500, 'keep'],
    [503, 'keep'],
    [undefined, 'keep'],
  ])('a leave answered %s is %s', (status, outcome) => {
    expect(leaveOutcome(status)).toBe(outcome);
  });
});
