import { ParticipantInfo, ParticipantInfo_State, Room } from '@livekit/protocol';
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { DepartureTracker, type DepartureKind, type Timers } from '../src/room/departures.js';

/** Timers that fire only when the test moves the clock. */
class ManualTimers implements Timers {
  private now = 0;
  private readonly pending = new Map<number, { at: number; callback: () => void }>();
  private nextId = 1;

  set(callback: () => void, ms: number) {
    const id = this.nextId++;
    this.pending.set(id, { at: this.now + ms, callback });
    return id;
  }

  clear(handle: unknown) {
    this.pending.delete(handle as number);
  }

  advance(ms: number) {
    this.now += ms;
    for (const [id, timer] of [...this.pending].sort((a, b) => a[1].at - b[1].at)) {
      if (timer.at > this.now || !this.pending.has(id)) continue;
      this.pending.delete(id);
      timer.callback();
    }
  }
}

const TIMEOUT = 20_000;
const room = new Room({ sid: 'RM_1', name: 'channel-1' });
const connection = (sid: string, identity: string, joinedAtMs: number) =>
  new ParticipantInfo({
    sid,
    identity,
    joinedAtMs: BigInt(joinedAtMs),
    joinedAt: BigInt(Math.floor(joinedAtMs / 1000)),
  });

function tracker() {
  const timers = new ManualTimers();
  const events: string[] = [];
  const left: ParticipantInfo[] = [];
  const departures = new DepartureTracker(
    TIMEOUT,
    {
      joined: (r, p) => events.push(`joined ${p.identity} ${r.name}`),
      left: (r, p) => {
        events.push(`left ${p.identity} ${r.name}`);
        left.push(p);
      },
    },
    timers,
  );
  return { departures, timers, events, left };
}

describe('departures', () => {
  test('a leave request ends the stay at once, a lost connection only after the timeout', () => {
    const cases: [DepartureKind, number[]][] = [
      // [how the connection ended, number of "left" events after 0 ms, timeout - 1 ms, timeout]
      ['left', [1, 1, 1]],
      ['lost', [0, 0, 1]],
    ];
    for (const [kind, expected] of cases) {
      const { departures, timers, events } = tracker();
      const ana = connection('PA_1', 'ana', 1000);
      departures.arrived(room, ana);
      departures.departed(room.name, ana, kind);
      const counts = [0, TIMEOUT - 1, 1].map((step) => {
        timers.advance(step);
        return events.filter((e) => e.startsWith('left')).length;
      });
      assert.deepEqual(counts, expected, kind);
      assert.deepEqual(events, ['joined ana channel-1', 'left ana channel-1'], kind);
    }
  });

  test('coming back within the timeout keeps the stay; a later clean leave then ends it', () => {
    const { departures, timers, events, left } = tracker();
    const first = connection('PA_1', 'ana', 1000);
    const second = connection('PA_2', 'ana', 5000);
    departures.arrived(room, first);
    departures.departed(room.name, first, 'lost');
    timers.advance(TIMEOUT - 1);
    departures.arrived(room, second);
    timers.advance(10 * TIMEOUT);
    assert.deepEqual(events, ['joined ana channel-1'], 'no second joined, no left');

    departures.departed(room.name, second, 'left');
    assert.deepEqual(events, ['joined ana channel-1', 'left ana channel-1']);
    assert.equal(left[0]!.sid, 'PA_2');
    assert.equal(left[0]!.joinedAtMs, 5000n);
    assert.equal(left[0]!.state, ParticipantInfo_State.DISCONNECTED);
  });

  test('with two connections of one identity the stay ends with the last, reported by the newest', () => {
    for (const [order, lastKind] of [
      [['PA_new', 'PA_old'], 'lost'],
      [['PA_old', 'PA_new'], 'left'],
    ] as const) {
      const { departures, timers, events, left } = tracker();
      const byId = { PA_old: connection('PA_old', 'ana', 1000), PA_new: connection('PA_new', 'ana', 9000) };
      departures.arrived(room, byId.PA_old);
      departures.arrived(room, byId.PA_new);
      departures.departed(room.name, byId[order[0]], 'left');
      timers.advance(TIMEOUT);
      assert.deepEqual(events, ['joined ana channel-1'], `${order} first`);
      departures.departed(room.name, byId[order[1]], lastKind);
      timers.advance(TIMEOUT);
      assert.deepEqual(events, ['joined ana channel-1', 'left ana channel-1'], `${order} last`);
      // The stay lasted until its newest connection, whichever ended last.
      assert.equal(left[0]!.joinedAtMs, 9000n, String(order));
    }
  });

  test('identities and rooms are kept apart, and a shutdown sends nothing', () => {
    const { departures, timers, events } = tracker();
    const other = new Room({ sid: 'RM_2', name: 'conversation-2' });
    departures.arrived(room, connection('PA_1', 'ana', 1));
    departures.arrived(other, connection('PA_2', 'ana', 2));
    departures.arrived(room, connection('PA_3', 'ben', 3));
    departures.departed(other.name, connection('PA_2', 'ana', 2), 'left');
    // An unknown connection changes nothing.
    departures.departed(room.name, connection('PA_9', 'ana', 9), 'left');
    departures.departed(room.name, connection('PA_3', 'ben', 3), 'lost');
    departures.dispose();
    timers.advance(TIMEOUT);
    assert.deepEqual(events, [
      'joined ana channel-1',
      'joined ana conversation-2',
      'joined ben channel-1',
      'left ana conversation-2',
    ]);
  });
});
