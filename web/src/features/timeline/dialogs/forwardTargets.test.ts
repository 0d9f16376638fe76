import { channel, server } from '../../../test/fixtures/records';
import { forwardGroups, toggleTarget } from './forwardTargets';

describe('forward targets', () => {
  it('offers only other text channels the user may see and write in, grouped by server in stored order', () => {
    const servers = [server('b'), server('a')];
    const groups = forwardGroups(
      servers,
      {
        a: [channel('a-text', 1, null, { serverId: 'a', effectivePermissions: ['ViewChannel', 'SendMessages'] })],
        b: [
          channel('src', 0, null, { serverId: 'b', effectivePermissions: ['ViewChannel', 'SendMessages'] }),
          channel('read-only', 1, null, { serverId: 'b', effectivePermissions: ['ViewChannel'] }),
          channel('voice', 2, null, { serverId: 'b', type: 'voice', effectivePermissions: ['Administrator'] }),
          channel('admin', 3, null, { serverId: 'b', effectivePermissions: ['Administrator'] }),
        ],
      },
      'src',
    );
    expect(groups.map((g) => [g.server.id, g.channels.map((c) => c.id)])).toEqual([
      ['b', ['admin']],
      ['a', ['a-text']],
    ]);
  });

  it('refuses a sixth channel, and unticking then ticking again works at the limit', () => {
    let picked: string[] = [];
    for (const id of ['1', '2', '3', '4', '5']) picked = toggleTarget(picked, id)!;
    expect(toggleTarget(picked, '6')).toBeNull();
    picked = toggleTarget(picked, '3')!;
    picked = toggleTarget(picked, '6')!;
    expect(picked).toEqual(['1', '2', '4', '5', '6']);
  });
});
