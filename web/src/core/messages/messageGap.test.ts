import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Message } from '../api/types';
import { message } from '../../test/fixtures/storeFixtures';

vi.mock('../api/messageApi', () => ({
  messageApi: { getMessages: vi.fn(), getMessageContext: vi.fn(), getNewerMessages: vi.fn() },
}));
vi.mock('../api/conversationApi', () => ({ conversationApi: { getMessages: vi.fn() } }));

import { messageApi } from '../api/messageApi';
import { useChannelMessageStore } from './channelMessageStore';
import { receiveChannelMessage } from './messageIngestOperations';
import { loadJumpContext, loadNewerChannelMessages } from './messageLoadingOperations';
import { useReadStateStore } from './readStateStore';

// After a jump the list holds a window of older history: the present must come in by paging, never
// by a live message stuck after the gap.

const api = vi.mocked(messageApi);
const store = () => useChannelMessageStore.getState();
const history: Message[] = Array.from({ length: 120 }, (_, i) =>
  message(String(i + 1).padStart(3, '0'), { authorId: 'u2' }),
);
const ids = (list: readonly Message[] | undefined) => (list ?? []).map((m) => m.id);

beforeEach(() => {
  vi.clearAllMocks();
  store().reset();
  useReadStateStore.getState().reset();
  api.getMessageContext.mockImplementation(async (_c, messageId) => {
    const at = history.findIndex((m) => m.id === messageId);
    return { messages: history.slice(at - 25, at + 26), hasOlder: true, messageId };
  });
  api.getNewerMessages.mockImplementation(async (_c, after, limit = 50) => {
    const at = history.findIndex((m) => m.id === after) + 1;
    const messages = history.slice(at, at + limit);
    return { messages, hasNewer: at + limit < history.length };
  });
});

describe('a list left in older history by a jump', () => {
  it('holds live messages back, counting them unread, and pages on to the present without a gap', async () => {
    store().queueJumpTarget({ channelId: 'c1', messageId: '030', source: 'search' });
    await loadJumpContext({ channelId: 'c1', messageId: '030', source: 'search' }, { setTimeout: () => 0 });
    expect(store().hasNewer.c1).toBe(true);

    const live = message('121', { authorId: 'u2' });
    receiveChannelMessage(live, 'me');
    expect(ids(store().messages.c1)).not.toContain('121');
    expect(useReadStateStore.getState().counts.c1).toBe(1);

    history.push(live);
    while (await loadNewerChannelMessages('c1'));
    expect(ids(store().messages.c1)).toEqual(ids(history.slice(4)));
    expect(store().hasNewer.c1).toBe(false);

    // Caught up: live messages append again.
    receiveChannelMessage(message('122', { authorId: 'u2' }), 'me');
    expect(ids(store().messages.c1).at(-1)).toBe('122');
    history.pop();
  });

  it('without the service saying, a short window after the target is the present', async () => {
    api.getMessageContext.mockResolvedValueOnce({ messages: history.slice(100), hasOlder: true, messageId: '110' });
    store().queueJumpTarget({ channelId: 'c1', messageId: '110', source: 'search' });
    await loadJumpContext({ channelId: 'c1', messageId: '110', source: 'search' }, { setTimeout: () => 0 });
    expect(store().hasNewer.c1 ?? false).toBe(false);
  });
});
