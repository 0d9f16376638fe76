import { notification } from '../../test/fixtures/notificationFixtures';
import { clipBody, notificationBody, notificationTitle, readNotificationExtra } from './nativeContent';

describe('native notification text', () => {
  it.each([
    ['a'.repeat(300), `${'a'.repeat(179)}…`],
    ['a'.repeat(180), 'a'.repeat(180)],
    [`${'a'.repeat(178)} b c`, `${'a'.repeat(178)}…`],
    ['   \n\t  ', 'Yeni bildirim'],
    ['  two\n\nlines   here ', 'two lines here'],
    ['😀'.repeat(200), `${'😀'.repeat(179)}…`],
  ])('clips case %#', (text, expected) => {
    expect(clipBody(text)).toBe(expected);
  });

  it.each([
    [{}, 'Deniz · Lounge', '#general: hello there'],
    [{ actorDisplayName: '  ', serverName: null }, 'Korvath', '#general: hello there'],
    [{ conversationName: ' Team ', channelName: null, body: null }, 'Deniz · Team', 'Team: Deniz mentioned you'],
    [{ channelName: null, body: '', title: null }, 'Deniz · Lounge', 'Yeni bildirim'],
  ])('titles and bodies for %j', (extra, title, body) => {
    const item = notification('1', extra);
    expect([notificationTitle(item), notificationBody(item)]).toEqual([title, body]);
  });

  it('accepts only our own click payloads', () => {
    expect(
      readNotificationExtra({ kind: 'notification', notificationId: 'n1', serverId: 's1', channelId: 5 }),
    ).toMatchObject({
      notificationId: 'n1',
      serverId: 's1',
      channelId: null,
    });
    expect(readNotificationExtra({ kind: 'other', notificationId: 'n1' })).toBeNull();
    expect(readNotificationExtra({ kind: 'notification', notificationId: 1 })).toBeNull();
    expect(readNotificationExtra('notification')).toBeNull();
  });
});
