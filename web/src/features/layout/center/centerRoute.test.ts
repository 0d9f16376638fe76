import { channel } from '../../../test/fixtures/records';
import { routeCenter, type CenterInput } from './centerRoute';

const channels = [
  channel('general', 0),
  channel('news', 1, null, { type: 'announcement' }),
  channel('room', 2, null, { type: 'voice' }),
  channel('stage', 3, null, { type: 'stage' }),
  channel('board', 4, null, { type: 'forum' }),
];
const base: CenterInput = {
  workspace: 'server',
  hasActiveServer: true,
  channels,
  activeChannelId: 'general',
  activeTextChannelId: 'general',
  viewedShareUserId: null,
  shareUserIds: [],
  voiceChannelId: null,
};

describe('centre routing', () => {
  it.each<[string, Partial<CenterInput>, string]>([
    ['the home space', { workspace: 'friends' }, 'conversations'],
    ['no active server', { hasActiveServer: false }, 'no-server'],
    [
      'a viewed share in the joined voice room',
      { viewedShareUserId: 'u2', shareUserIds: ['u2'], voiceChannelId: 'room' },
      'screen-share',
    ],
    [
      'a viewed share that ended',
      { viewedShareUserId: 'u2', shareUserIds: [], voiceChannelId: 'room' },
      'channel:general',
    ],
    ['a stage channel', { activeChannelId: 'stage' }, 'stage:stage'],
    ['a voice channel', { activeChannelId: 'room' }, 'voice:room'],
    ['a forum channel', { activeChannelId: 'board' }, 'forum:board'],
    ['an announcement channel', { activeChannelId: 'news' }, 'channel:news'],
    ['a vanished active channel falls back to the text channel', { activeChannelId: 'gone' }, 'channel:general'],
    ['nothing to show', { activeChannelId: null, activeTextChannelId: null }, 'waiting'],
  ])('%s', (_label, change, expected) => {
    const route = routeCenter({ ...base, ...change });
    expect('channel' in route ? `${route.kind}:${route.channel.id}` : route.kind).toBe(expected);
  });
});
