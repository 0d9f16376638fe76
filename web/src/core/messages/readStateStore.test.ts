import { beforeEach, describe, expect, it } from 'vitest';
import type { ReadStateSnapshot } from '../api/types';
import { receiveChannelMessage } from './messageIngestOperations';
import { useReadStateStore } from './readStateStore';
import { useChannelMessageStore } from './channelMessageStore';
import { message } from '../../test/fixtures/storeFixtures';

const readState = () => useReadStateStore.getState();

beforeEach(() => {
  readState().reset();
  useChannelMessageStore.getState().reset();
});

const snapshot = (extra: Partial<ReadStateSnapshot>): ReadStateSnapshot => ({
  channelId: 'c1',
  unreadCount: 0,
  firstUnreadAt: null,
  firstUnreadMessageId: null,
  lastReadAt: null,
  lastReadMessageId: null,
  ...extra,
});

describe('applying snapshots', () => {
  it('sets markers that are given and removes those that are not', () => {
    readState().applySnapshot(
      snapshot({ unreadCount: 3, firstUnreadAt: 't1', firstUnreadMessageId: 'm1', lastReadMessageId: 'm0' }),
    );
    readState().applySnapshot(snapshot({ unreadCount: -2, lastReadMessageId: 'm5' }));
    const s = readState();
    expect(s.counts.c1).toBe(0);
    expect(s.firstUnreadAt).toEqual({});
    expect(s.firstUnreadMessageId).toEqual({});
    expect(s.lastReadMessageId).toEqual({ c1: 'm5' });
  });

  it('gives every listed channel of a server its snapshot, or a clean zero', () => {
    readState().incrementFromMessage('c2', 'm1', 't1');
    readState().setServerSnapshots(
      ['c1', 'c2'],
      [snapshot({ unreadCount: 4, lastReadAt: 't0' }), snapshot({ channelId: 'other', unreadCount: 9 })],
    );
    const s = readState();
    expect(s.counts).toEqual({ c1: 4, c2: 0 });
    expect(s.firstUnreadAt).toEqual({});
    expect(s.lastReadAt).toEqual({ c1: 't0' });
  });

  it('keeps the first unread marker of the first message counted', () => {
    readState().incrementFromMessage('c1', 'm1', 't1');
    readState().incrementFromMessage('c1', 'm2', 't2');
    readState().clearCount('c1');
    expect(readState().counts.c1).toBe(0);
    expect(readState().firstUnreadMessageId).toEqual({ c1: 'm1' });
  });
});

describe('new messages from the hub', () => {
  it.each([
    ['another channel in view', 'c2', true, 'u2', 1],
    ['the channel in view, scrolled up', 'c1', false, 'u2', 1],
    ['the channel in view, at the bottom', 'c1', true, 'u2', 0],
    ["the user's own message elsewhere", 'c2', false, 'me', 0],
  ])('%s raises the count by %#', (_name, viewport, atBottom, author, expected) => {
    readState().setViewportState(viewport, atBottom);
    receiveChannelMessage(message('1', { channelId: 'c1', authorId: author }), 'me');
    expect(readState().counts.c1 ?? 0).toBe(expected);
  });

  it('count a repeated delivery of the same message once', () => {
    readState().setViewportState('c2', true);
    const incoming = message('1', { authorId: 'u2' });
    receiveChannelMessage(incoming, 'me');
    receiveChannelMessage({ ...incoming }, 'me');
    expect(readState().counts.c1).toBe(1);
    expect(useChannelMessageStore.getState().messages.c1).toHaveLength(1);
  });
});
