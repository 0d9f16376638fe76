import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Message, MessageContext, MessagePage } from '../api/types';
import { deferred, message } from '../../test/fixtures/storeFixtures';

vi.mock('../api/messageApi', () => ({ messageApi: { getMessages: vi.fn(), getMessageContext: vi.fn() } }));
vi.mock('../api/conversationApi', () => ({ conversationApi: { getMessages: vi.fn() } }));

import { messageApi } from '../api/messageApi';
import { useChannelMessageStore } from './channelMessageStore';
import {
  loadJumpContext,
  loadLatestChannelMessages,
  loadOlderChannelMessages,
  showLatestChannelMessages,
} from './messageLoadingOperations';

const api = vi.mocked(messageApi);
const store = () => useChannelMessageStore.getState();
const history = Array.from({ length: 180 }, (_, i) => message(String(i + 1).padStart(3, '0')));

/**
 * A service whose older pages repeat the cursor message and a few before it, the way an inclusive
 * cursor or a message arriving between two calls shifts the window.
 */
function serveHistory(overlap: number) {
  api.getMessages.mockImplementation(async (_channelId, before, limit = 50): Promise<MessagePage<Message>> => {
    const end = before ? history.findIndex((m) => m.id === before) + 1 + overlap : history.length;
    const start = Math.max(0, Math.min(end, history.length) - limit);
    const messages = history.slice(start, Math.min(end, history.length));
    return { messages, hasMore: start > 0, oldestId: messages[0]?.id ?? null };
  });
}

beforeEach(() => {
  vi.clearAllMocks();
  store().reset();
});

describe('paging back through a channel', () => {
  it.each([0, 1, 7])('reaches the first message with no duplicate and no gap (overlap %i)', async (overlap) => {
    serveHistory(overlap);
    await loadLatestChannelMessages('c1');
    let pages = 0;
    while (await loadOlderChannelMessages('c1')) {
      pages += 1;
      expect(pages).toBeLessThan(50);
    }
    expect(store().messages.c1.map((m) => m.id)).toEqual(history.map((m) => m.id));
    expect(store().hasMore.c1).toBe(false);
    expect(store().loading.c1 ?? false).toBe(false);
  });

  it('asks for one older page at a time', async () => {
    serveHistory(0);
    await loadLatestChannelMessages('c1');
    const [first, second] = [loadOlderChannelMessages('c1'), loadOlderChannelMessages('c1')];
    expect(await second).toBe(false);
    expect(await first).toBe(true);
    expect(api.getMessages).toHaveBeenCalledTimes(2);
  });

  it('keeps a message the hub delivered while the newest page was on the way', async () => {
    const page = deferred<MessagePage<Message>>();
    api.getMessages.mockReturnValue(page.promise);
    store().setMessages('c1', [history[0]], false, '001');
    const loading = loadLatestChannelMessages('c1');
    store().appendMessage(message('181', { createdAt: '2024-01-02T00:00:00Z' }));
    page.resolve({ messages: history.slice(130), hasMore: true, oldestId: '131' });
    await loading;
    const ids = store().messages.c1.map((m) => m.id);
    expect(ids).toHaveLength(51);
    expect(ids.slice(0, 2)).toEqual(['131', '132']);
    expect(ids.at(-1)).toBe('181');
  });

  it('clears the loading flag when a page fails', async () => {
    api.getMessages.mockRejectedValue(new Error('offline'));
    await expect(loadLatestChannelMessages('c1')).rejects.toThrow('offline');
    expect(store().loading.c1).toBe(false);
  });
});

describe('jumping to a message', () => {
  const target = { channelId: 'c1', messageId: '050', source: 'search' as const };
  const timers = { setTimeout: vi.fn() };

  it('shows the context around it and highlights it for a while', async () => {
    const around = history.slice(24, 75);
    api.getMessageContext.mockResolvedValue({
      messages: around,
      hasOlder: true,
      messageId: '050',
    } satisfies MessageContext<Message>);
    store().queueJumpTarget(target);
    await loadJumpContext(target, timers);

    const s = store();
    expect(s.messages.c1).toEqual(around);
    expect([s.hasMore.c1, s.oldestId.c1]).toEqual([true, '025']);
    expect([s.pendingJumpTarget, s.jumpLoading, s.highlightedMessageId]).toEqual([null, false, '050']);
    const [clear, ms] = timers.setTimeout.mock.calls[0];
    expect(ms).toBe(2600);
    clear();
    expect(store().highlightedMessageId).toBeNull();
  });

  it('falls back to the newest page when the context cannot be loaded', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    api.getMessageContext.mockRejectedValue(new Error('404'));
    serveHistory(0);
    store().queueJumpTarget(target);
    await loadJumpContext(target, timers);
    const s = store();
    expect([s.pendingJumpTarget, s.jumpLoading, s.highlightedMessageId]).toEqual([null, false, null]);
    expect(s.messages.c1.at(-1)?.id).toBe('180');
    warn.mockRestore();
  });

  it('leaves the store to a newer jump queued meanwhile', async () => {
    api.getMessageContext.mockResolvedValue({ messages: history.slice(0, 10), hasOlder: false, messageId: '005' });
    store().queueJumpTarget(target);
    const loading = loadJumpContext(target, timers);
    const newer = { ...target, messageId: '120' };
    store().queueJumpTarget(newer);
    await loading;
    expect(store().pendingJumpTarget).toEqual(newer);
    expect(store().messages.c1).toBeUndefined();
  });
});

describe('showing the newest messages after an own send', () => {
  it('replaces a list that ends in the past with the newest page, then asks the list to follow it', async () => {
    serveHistory(0);
    store().setMessages('c1', history.slice(10, 60), true, '011');
    store().setHasNewer('c1', true);
    store().setHighlightedMessageId('030');
    await showLatestChannelMessages('c1');
    expect(store().messages.c1.at(-1)?.id).toBe('180');
    expect(store().hasNewer.c1).toBe(false);
    expect(store().highlightedMessageId).toBeNull();
    expect(store().latestRequests.c1).toBe(1);
  });

  it('keeps a list that already holds the newest page and still asks it to follow the bottom', async () => {
    serveHistory(0);
    await loadLatestChannelMessages('c1');
    api.getMessages.mockClear();
    await showLatestChannelMessages('c1');
    await showLatestChannelMessages('c1');
    expect(api.getMessages).not.toHaveBeenCalled();
    expect(store().latestRequests.c1).toBe(2);
  });
});
