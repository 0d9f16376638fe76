import { describe, expect, it } from 'vitest';
import {
  repairAfterServerOpen,
  repairAfterStructureChange,
  selectAfterInviteOpen,
  selectForNotification,
  type ActiveChannels,
} from './activeChannelRules';
import { channel } from '../../test/fixtures/storeFixtures';

const news = channel('news', 'announcement');
const general = channel('general', 'text');
const lobby = channel('lobby', 'voice');
const forum = channel('forum', 'forum');
const active = (activeChannelId: string | null, activeTextChannelId: string | null): ActiveChannels => ({
  activeChannelId,
  activeTextChannelId,
});

describe('repair after a structure event (first exact text channel)', () => {
  it.each([
    ['both still listed stay', active('lobby', 'general'), [news, general, lobby], active('lobby', 'general')],
    [
      'a removed text channel falls back to the first text one, never an announcement one',
      active('gone', 'gone'),
      [news, general],
      active('general', 'general'),
    ],
    [
      'an announcement channel as text channel is replaced',
      active('news', 'news'),
      [news, general],
      active('news', 'general'),
    ],
    ['without any text channel both become none', active('gone', 'gone'), [news, lobby], active(null, null)],
    ['no shown channel stays none', active(null, 'general'), [general], active(null, 'general')],
  ])('%s', (_name, current, channels, expected) => {
    expect(repairAfterStructureChange(current, channels)).toEqual(expected);
  });
});

describe('repair after opening a server (first message channel)', () => {
  it.each([
    [
      'a missing selection takes the first text-like channel',
      active(null, null),
      [lobby, news, general],
      active('news', 'news'),
    ],
    ['a listed voice channel stays shown', active('lobby', 'general'), [lobby, general], active('lobby', 'general')],
    ['a channel of another server is replaced', active('x', 'y'), [forum, general], active('general', 'general')],
    ['no message channel at all', active('x', 'y'), [lobby, forum], active(null, null)],
  ])('%s', (_name, current, channels, expected) => {
    expect(repairAfterServerOpen(current, channels)).toEqual(expected);
  });
});

describe('selection after an invite opens a server', () => {
  it.each([
    ['first text-like channel', [lobby, news, general], active('news', 'news')],
    ['else the first channel is shown without a text channel', [lobby, forum], active('lobby', null)],
    ['else nothing', [], active(null, null)],
  ])('%s', (_name, channels, expected) => {
    expect(selectAfterInviteOpen({ activeChannelId: 'old', activeTextChannelId: 'old' }, channels)).toEqual(expected);
  });
});

describe('selection for a notification', () => {
  it.each([
    ['its listed text channel', 'general', [news, general], active('general', 'general')],
    ['its listed forum is shown, the text channel kept', 'forum', [general, forum], active('forum', 'old')],
    ['an unlisted channel falls back to the first text-like one', 'gone', [lobby, news], active('news', 'news')],
    ['no channel to show', null, [lobby], null],
  ])('%s', (_name, channelId, channels, expected) => {
    expect(selectForNotification(active('x', 'old'), channels, channelId)).toEqual(expected);
  });
});
