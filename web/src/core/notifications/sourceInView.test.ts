import { describe, expect, it } from 'vitest';
import { notificationSourceInView, type ViewedSources } from './sourceInView';

describe('a notification is consumed on arrival only when its source is on screen', () => {
  const server: ViewedSources = { workspace: 'server', activeChannelId: 'ch', shownConversationId: null };
  const home: ViewedSources = { workspace: 'friends', activeChannelId: 'ch', shownConversationId: 'cv' };
  it.each([
    ['channel in the server workspace', server, { channelId: 'ch', conversationId: null }, true],
    ['active channel behind the home space', home, { channelId: 'ch', conversationId: null }, false],
    ['another channel', server, { channelId: 'other', conversationId: null }, false],
    ['the shown conversation', home, { channelId: null, conversationId: 'cv' }, true],
    [
      'a conversation the centre no longer shows',
      { ...home, shownConversationId: null },
      { channelId: null, conversationId: 'cv' },
      false,
    ],
    [
      'a conversation while a server is shown',
      { ...server, shownConversationId: 'cv' },
      { channelId: null, conversationId: 'cv' },
      false,
    ],
  ] as const)('%s', (_, view, source, expected) => expect(notificationSourceInView(view, source)).toBe(expected));
});
