import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Reaction } from '../api/types';
import { deferred, message, unicode } from '../../test/fixtures/storeFixtures';

vi.mock('../api/messageApi', () => ({ messageApi: { addReaction: vi.fn(), removeReaction: vi.fn() } }));
vi.mock('../api/conversationApi', () => ({ conversationApi: { addReaction: vi.fn(), removeReaction: vi.fn() } }));

import { messageApi } from '../api/messageApi';
import { useChannelMessageStore } from './channelMessageStore';
import { reactToChannelMessage } from './reactionOperations';

const api = vi.mocked(messageApi);
const store = () => useChannelMessageStore.getState();
const reactions = () => store().messages.c1[0].reactions;

beforeEach(() => {
  vi.clearAllMocks();
  store().reset();
  store().setMessages('c1', [message('1', { reactions: [unicode('👍', 1, false)] })], false, '1');
});

describe("the user's own reaction", () => {
  it("shows at once, and the answer's list replaces it even after the hub pushed the same change", async () => {
    const call = deferred<Reaction[] | null>();
    api.addReaction.mockReturnValue(call.promise);
    const running = reactToChannelMessage('c1', '1', { unicodeEmoji: '👍' }, 'add');
    expect(reactions()).toEqual([unicode('👍', 2, true)]);

    // The hub delivers the change before the call answers.
    store().mergeMessageReactions('c1', '1', [unicode('👍', 2, false)]);
    call.resolve([unicode('👍', 2, true)]);
    await running;
    expect(reactions()).toEqual([unicode('👍', 2, true)]);
    expect(api.addReaction).toHaveBeenCalledWith('c1', '1', { unicodeEmoji: '👍' });
  });

  it('keeps the local result when the answer carries no list', async () => {
    api.removeReaction.mockResolvedValue(null);
    store().setMessageReactions('c1', '1', [unicode('👍', 2, true)]);
    await reactToChannelMessage('c1', '1', { unicodeEmoji: '👍' }, 'remove');
    expect(reactions()).toEqual([unicode('👍', 1, false)]);
  });

  it('is undone when the call fails, keeping what others changed meanwhile', async () => {
    const call = deferred<Reaction[] | null>();
    api.addReaction.mockReturnValue(call.promise);
    const running = reactToChannelMessage('c1', '1', { unicodeEmoji: '🎉' }, 'add');
    store().mergeMessageReactions('c1', '1', [unicode('👍', 3, false), unicode('🎉', 1, false)]);
    call.reject(new Error('403'));
    await expect(running).rejects.toThrow('403');
    expect(reactions()).toEqual([unicode('👍', 3, false)]);
  });

  it('restores the exact earlier list when nothing else changed', async () => {
    api.addReaction.mockRejectedValue(new Error('offline'));
    const before = reactions();
    await expect(reactToChannelMessage('c1', '1', { unicodeEmoji: '🎉' }, 'add')).rejects.toThrow();
    expect(reactions()).toEqual(before);
  });
});
