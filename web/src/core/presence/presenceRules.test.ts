import type { ConnectionStatus } from '../realtime/connectionStore';
import { derivedStatus, presenceLook, publicStatus, readStoredPreference, receivedStatus } from './presenceRules';

describe('derived status', () => {
  // connection × preference × idle → what the own entries show
  it.each<[ConnectionStatus, Parameters<typeof derivedStatus>[1], boolean, string]>([
    ['connected', null, false, 'online'],
    ['connected', null, true, 'idle'],
    ['connecting', null, true, 'idle'],
    ['connected', 'dnd', true, 'dnd'],
    ['connected', 'online', true, 'online'],
    ['connected', 'invisible', false, 'invisible'],
    ['connecting', 'idle', false, 'idle'],
    ['disconnected', 'online', false, 'offline'],
    ['disconnected', null, true, 'offline'],
    ['error', 'dnd', false, 'offline'],
  ])('%s with %s, idle %s → %s', (connection, preference, idle, expected) => {
    expect(derivedStatus(connection, preference, idle)).toBe(expected);
  });

  it('shows invisible as offline to others and reads unknown received values as offline', () => {
    expect(publicStatus('invisible')).toBe('offline');
    expect(publicStatus('dnd')).toBe('dnd');
    expect(['online', 'idle', 'dnd', 'invisible', 'busy', null].map(receivedStatus)).toEqual([
      'online',
      'idle',
      'dnd',
      'offline',
      'offline',
      'offline',
    ]);
    expect(presenceLook('busy')).toEqual(presenceLook('offline'));
    expect(presenceLook('invisible').labelKey).toBe('presence.invisible');
  });

  it.each([
    ['dnd', 'dnd'],
    ['invisible', 'invisible'],
    ['offline', null],
    ['DND', null],
    ['', null],
    [null, null],
  ])('a stored preference of %j reads as %j', (stored, expected) => {
    expect(readStoredPreference({ getItem: () => stored })).toBe(expected);
  });
});
