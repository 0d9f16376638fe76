import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { ReadStateSnapshot } from '../api/types';
import { deferred, message } from '../../test/fixtures/storeFixtures';

vi.mock('../api/messageApi', () => ({ messageApi: { updateReadState: vi.fn() } }));

import { messageApi } from '../api/messageApi';
import { setWindowInViewForTests } from '../realtime/windowAttention';
import { useChannelMessageStore } from './channelMessageStore';
import { resetReadReceipts, syncReadMarker } from './readReceiptOperations';
import { useReadStateStore } from './readStateStore';

const updateReadState = vi.mocked(messageApi.updateReadState);
const answer = (lastReadMessageId: string): ReadStateSnapshot => ({
  channelId: 'c1',
  unreadCount: 0,
  firstUnreadAt: null,
  firstUnreadMessageId: null,
  lastReadAt: 't',
  lastReadMessageId,
});

let windowInView = true;

beforeEach(() => {
  windowInView = true;
  setWindowInViewForTests(() => windowInView);
  resetReadReceipts();
  updateReadState.mockReset();
  useChannelMessageStore.getState().reset();
  useReadStateStore.getState().reset();
  useChannelMessageStore.getState().setMessages('c1', [message('1'), message('2')], false, '1');
  useReadStateStore.getState().setViewportState('c1', true);
});

describe('read marker updates', () => {
  it('keep one update in flight per channel and send the newest message once it ends', async () => {
    const first = deferred<ReadStateSnapshot>();
    updateReadState.mockReturnValueOnce(first.promise).mockResolvedValueOnce(answer('4'));

    const running = syncReadMarker('c1');
    useChannelMessageStore.getState().appendMessage(message('3'));
    void syncReadMarker('c1');
    useChannelMessageStore.getState().appendMessage(message('4'));
    void syncReadMarker('c1');
    expect(updateReadState.mock.calls).toEqual([['c1', '2']]);

    first.resolve(answer('2'));
    await running;
    expect(updateReadState.mock.calls).toEqual([
      ['c1', '2'],
      ['c1', '4'],
    ]);
    expect(useReadStateStore.getState().lastReadMessageId.c1).toBe('4');
  });

  it.each([
    ['the list is scrolled up', () => useReadStateStore.getState().setViewportState('c1', false)],
    ['another channel is in view', () => useReadStateStore.getState().setViewportState('c2', true)],
    ['the list is empty', () => useChannelMessageStore.getState().setMessages('c1', [], false, null)],
    ['the window is hidden or unfocused', () => (windowInView = false)],
  ])('send nothing when %s', async (_name, arrange) => {
    arrange();
    await syncReadMarker('c1');
    expect(updateReadState).not.toHaveBeenCalled();
  });

  it('do not resend a message already marked, but retry one whose update failed', async () => {
    updateReadState.mockResolvedValueOnce(answer('2'));
    await syncReadMarker('c1');
    await syncReadMarker('c1');
    expect(updateReadState).toHaveBeenCalledTimes(1);

    useChannelMessageStore.getState().appendMessage(message('3'));
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    updateReadState.mockRejectedValueOnce(new Error('offline')).mockResolvedValueOnce(answer('3'));
    await syncReadMarker('c1');
    expect(warn).toHaveBeenCalled();
    await syncReadMarker('c1');
    expect(updateReadState.mock.calls.map((c) => c[1])).toEqual(['2', '3', '3']);
    warn.mockRestore();
  });

  it('skip the resend when the user scrolled up meanwhile', async () => {
    const first = deferred<ReadStateSnapshot>();
    updateReadState.mockReturnValueOnce(first.promise);
    const running = syncReadMarker('c1');
    useChannelMessageStore.getState().appendMessage(message('3'));
    useReadStateStore.getState().setViewportState('c1', false);
    first.resolve(answer('2'));
    await running;
    expect(updateReadState).toHaveBeenCalledTimes(1);
  });

  it('mark read what arrived while the window was away once it is back', async () => {
    windowInView = false;
    await syncReadMarker('c1');
    expect(updateReadState).not.toHaveBeenCalled();
    updateReadState.mockResolvedValueOnce(answer('2'));
    windowInView = true;
    window.dispatchEvent(new Event('focus'));
    await vi.waitFor(() => expect(updateReadState.mock.calls).toEqual([['c1', '2']]));
  });
});
