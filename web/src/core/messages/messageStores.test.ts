import { beforeEach, describe, expect, it } from 'vitest';
import type { JumpTarget } from '../api/types';
import { useChannelMessageStore } from './channelMessageStore';
import { sortConversations, useConversationStore } from '../conversations/conversationStore';
import { conversationMessage, message, summary, unicode } from '../../test/fixtures/storeFixtures';

const channels = () => useChannelMessageStore.getState();
const conversations = () => useConversationStore.getState();

beforeEach(() => {
  channels().reset();
  conversations().reset();
});

describe('channel message lists', () => {
  it('never adds an unloaded message through an update, and replaces values instead of editing them', () => {
    channels().setMessages('c1', [message('1'), message('2')], true, '1');
    const before = channels().messages.c1;
    channels().updateMessage(message('9', { content: 'edited' }));
    expect(channels().messages.c1).toBe(before);

    channels().updateMessage(message('2', { content: 'edited' }));
    expect(channels().messages.c1).not.toBe(before);
    expect(before[1].content).toBe('message 2');
    expect(channels().messages.c1[1].content).toBe('edited');
  });

  it('reports whether an appended message was new', () => {
    expect(channels().appendMessage(message('1'))).toBe(true);
    expect(channels().appendMessage(message('1', { content: 'again' }))).toBe(false);
    expect(channels().messages.c1.map((m) => m.content)).toEqual(['message 1']);
  });

  it("a reaction answer replaces the list; a pushed list keeps the user's own flags", () => {
    channels().setMessages('c1', [message('1', { reactions: [unicode('👍', 1, true)] })], false, '1');
    channels().mergeMessageReactions('c1', '1', [unicode('👍', 2, false), unicode('🎉', 1, true)]);
    expect(channels().messages.c1[0].reactions).toEqual([unicode('👍', 2, true), unicode('🎉', 1, false)]);
    channels().setMessageReactions('c1', '1', [unicode('🎉', 3, true)]);
    expect(channels().messages.c1[0].reactions).toEqual([unicode('🎉', 3, true)]);
  });
});

describe('author changes', () => {
  const reply = {
    id: 'r',
    authorId: 'u2',
    authorDisplayName: 'Old',
    authorAvatarUrl: '/old.png',
    content: 'hi',
    isDeleted: false,
    attachments: [],
  };

  it('reach messages, reply previews and reply targets in every channel, keeping fields not given', () => {
    channels().setMessages(
      'c1',
      [message('1', { authorId: 'u2', authorDisplayName: 'Old' }), message('2', { replyTo: reply })],
      false,
      null,
    );
    channels().setMessages('c2', [message('3', { channelId: 'c2', authorId: 'u3' })], false, null);
    channels().setReplyTarget('c2', message('4', { channelId: 'c2', authorId: 'u2' }));
    const untouched = channels().messages.c2;

    channels().updateAuthorProfile('u2', { authorDisplayName: 'New' });

    const [written, replying] = channels().messages.c1;
    expect(written.authorDisplayName).toBe('New');
    expect(replying.authorDisplayName).toBe('Ada');
    expect(replying.replyTo).toMatchObject({ authorDisplayName: 'New', authorAvatarUrl: '/old.png' });
    expect(channels().replyTargets.c2?.authorDisplayName).toBe('New');
    expect(channels().messages.c2).toBe(untouched);
  });

  it('reach conversation members and last messages written by the user', () => {
    conversations().setConversationSummaries([
      summary('d1', {
        members: [
          { userId: 'u2', username: 'bob', displayName: 'Old', avatarUrl: null, status: 'online', isOwner: false },
          { userId: 'u3', username: 'cy', displayName: 'Cy', avatarUrl: null, status: 'online', isOwner: false },
        ],
        lastMessage: conversationMessage('m1', { authorId: 'u2', authorDisplayName: 'Old' }),
      }),
      summary('d2', { lastMessage: conversationMessage('m2', { authorId: 'u3' }) }),
    ]);
    conversations().setMessages('d1', [conversationMessage('m1', { authorId: 'u2' })], false, null);
    const other = conversations().summaries.d2;

    conversations().updateUserProfile('u2', { authorDisplayName: 'New', authorUsername: 'bobby' });

    const d1 = conversations().summaries.d1;
    expect(d1.members.map((m) => [m.displayName, m.username])).toEqual([
      ['New', 'bobby'],
      ['Cy', 'cy'],
    ]);
    expect(d1.lastMessage?.authorDisplayName).toBe('New');
    expect(conversations().messages.d1[0].authorUsername).toBe('bobby');
    expect(conversations().summaries.d2).toBe(other);
  });
});

describe('jump queue', () => {
  const target: JumpTarget = { serverId: 's1', channelId: 'c1', messageId: 'm1', source: 'search' };

  it.each<[string, JumpTarget | null, boolean, JumpTarget, boolean]>([
    ['the same jump while loading is not restarted', target, true, { ...target }, false],
    ['the same jump after loading ended starts again', target, false, { ...target }, true],
    ['a jump from another source replaces it', target, true, { ...target, source: 'notification' }, true],
    ['a jump to another message replaces it', target, true, { ...target, messageId: 'm2' }, true],
    ['the first jump', null, false, target, true],
  ])('%s', (_name, pending, loading, next, restarts) => {
    useChannelMessageStore.setState({ pendingJumpTarget: pending, jumpLoading: loading });
    const before = channels().pendingJumpTarget;
    channels().queueJumpTarget(next);
    expect(channels().pendingJumpTarget === before).toBe(!restarts);
    expect(channels().jumpLoading).toBe(true);
  });
});

describe('conversations', () => {
  it('are listed newest first by last message, falling back to the last update', () => {
    const list = sortConversations({
      a: summary('a', { lastMessageAt: '2024-01-02T00:00:00Z' }),
      b: summary('b', { lastMessageAt: null, updatedAt: '2024-01-03T00:00:00Z' }),
      c: summary('c', { lastMessageAt: '2024-01-01T00:00:00Z', updatedAt: '2024-01-09T00:00:00Z' }),
    });
    expect(list.map((c) => c.id)).toEqual(['b', 'a', 'c']);
  });

  it('keep a message the send answer already appended when the hub repeats it', () => {
    expect(conversations().appendMessage(conversationMessage('m1'))).toBe(true);
    expect(conversations().appendMessage(conversationMessage('m1'))).toBe(false);
    expect(conversations().messages.d1).toHaveLength(1);
  });
});
