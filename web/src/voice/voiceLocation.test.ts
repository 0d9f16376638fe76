import { voiceLocation, type VoiceLocationInput } from './voiceLocation';

const member = (displayName: string, username = displayName.toLowerCase()) => ({
  userId: username,
  username,
  displayName,
  avatarUrl: null,
  status: 'online',
  isOwner: false,
});

const world: Omit<VoiceLocationInput, 'activeScope' | 'activeChannelId' | 'activeConversationId'> = {
  unnamedCall: 'Voice chat',
  servers: [
    { id: 's1', name: 'Guild' },
    { id: 's2', name: 'Other' },
  ],
  channels: {
    s1: [{ id: 'text', name: 'general', type: 'text' }],
    s2: [
      { id: 'room', name: 'Lounge', type: 'voice' },
      { id: 'stage', name: 'Town hall', type: 'stage' },
    ],
  },
  conversations: {
    named: { name: 'Weekend plans', members: [member('Ana')] },
    group: { name: null, members: [member('Ana'), member('Ben'), member('', 'cem'), member('Dila')] },
    empty: { name: null, members: [] },
  },
};

describe('voice location in the user dock', () => {
  it.each([
    ['a voice channel in any loaded server', 'channel', 'room', 'Other / Lounge'],
    ['a stage channel has none', 'channel', 'stage', null],
    ['a channel not found among the loaded servers has none', 'channel', 'gone', null],
    ['a named conversation', 'conversation', 'named', 'Weekend plans'],
    [
      'an unnamed one: its first three members, usernames standing in for empty names',
      'conversation',
      'group',
      'Ana, Ben, cem',
    ],
    ['a conversation without members', 'conversation', 'empty', 'Voice chat'],
    ['an unknown conversation', 'conversation', 'unknown', 'Voice chat'],
    ['not in voice', null, null, null],
  ] as const)('%s', (_, scope, id, expected) => {
    const location = voiceLocation({
      ...world,
      activeScope: scope,
      activeChannelId: scope === 'channel' ? id : null,
      activeConversationId: scope === 'conversation' ? id : null,
    });
    expect(location).toBe(expected);
  });
});
