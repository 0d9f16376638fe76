import { beforeEach, describe, expect, it } from 'vitest';
import type { StageState, Thread } from '../api/types';
import { useStageStore } from '../community/stageStore';
import { upsertThreadInList, useThreadStore } from './threadStore';

const thread = (id: string, lastActivityAt: string | null, extra: Partial<Thread> = {}): Thread => ({
  id,
  parentChannelId: 'c1',
  name: id,
  isArchived: false,
  isLocked: false,
  messageCount: 0,
  lastActivityAt,
  ...extra,
});

describe('thread upsert', () => {
  const listed = [thread('a', '2024-01-03T00:00:00Z'), thread('b', '2024-01-02T00:00:00Z'), thread('c', null)];
  it.each([
    ['new activity moves a thread to the front', thread('c', '2024-01-04T00:00:00Z'), ['c', 'a', 'b']],
    ['a new thread goes by its activity', thread('d', '2024-01-02T12:00:00Z'), ['a', 'd', 'b', 'c']],
    ['a thread without activity counts as the epoch', thread('e', null), ['a', 'b', 'e', 'c']],
    ['an archived thread leaves the list', thread('b', '2024-01-09T00:00:00Z', { isArchived: true }), ['a', 'c']],
  ])('%s', (_name, incoming, expected) => {
    expect(upsertThreadInList(listed, incoming).map((t) => t.id)).toEqual(expected);
  });

  beforeEach(() => useThreadStore.getState().reset());

  it('removing the open thread closes its panel; an unknown channel changes nothing', () => {
    const threads = useThreadStore.getState();
    threads.setThreads('c1', listed);
    threads.setActiveThread('a');
    const before = useThreadStore.getState().threadsByChannel;
    threads.removeThread('c9', 'a');
    expect(useThreadStore.getState().threadsByChannel).toBe(before);
    threads.removeThread('c1', 'a');
    expect(useThreadStore.getState().activeThreadId).toBeNull();
    expect(threads.getThread('b')?.id).toBe('b');
    expect(threads.getThread('a')).toBeNull();
  });
});

describe('stage updates from the hub', () => {
  const stored: StageState = {
    channelId: 'st1',
    topic: 'Old',
    speakers: [],
    raisedHands: [{ userId: 'me', displayName: 'Me', avatarUrl: null }],
    canModerate: false,
    isSpeaker: false,
    hasRaisedHand: true,
  };
  const promoted = {
    channelId: 'st1',
    topic: 'New',
    speakers: [{ userId: 'me', displayName: 'Me', avatarUrl: null }],
    raisedHands: [],
  };

  beforeEach(() => useStageStore.getState().reset());

  it('are ignored for a stage never opened here', () => {
    useStageStore.getState().applyRealtime(promoted, 'me');
    expect(useStageStore.getState().stateByChannel).toEqual({});
  });

  it.each([
    ['recompute the own flags', 'me', { isSpeaker: true, hasRaisedHand: false }],
    ['keep the flags without an own id', null, { isSpeaker: false, hasRaisedHand: true }],
  ])('%s', (_name, ownId, flags) => {
    useStageStore.getState().setState(stored);
    useStageStore.getState().applyRealtime(promoted, ownId);
    expect(useStageStore.getState().stateByChannel.st1).toMatchObject({ topic: 'New', canModerate: false, ...flags });
  });
});
