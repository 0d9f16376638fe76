import { member, role } from '../../test/fixtures/records';
import { memberRoleColour } from '../../core/community/colourRules';
import { groupMembers, windowGroups } from './memberGrouping';
import { nextPagingStep, pagingButton } from './memberPaging';

const roles = [
  role('everyone', 0, { isSystemDefault: true, displaySeparately: true }),
  role('admins', 9, { displaySeparately: true, colorHex: '#E74C3C' }),
  role('mods', 5, { displaySeparately: true }),
  role('quiet', 7, { displaySeparately: false, colorHex: '#3498DB' }),
];

describe('member grouping', () => {
  const members = [
    member('zed', { roleIds: ['mods'] }),
    member('amy', { roleIds: ['mods', 'admins'] }),
    member('bob', { roleIds: ['quiet'] }),
    member('cat', { roleIds: ['everyone'] }),
    member('off-low', { status: 'offline', roleIds: [] }),
    member('off-high', { status: 'offline', roleIds: ['quiet'] }),
    member('ann', { nickname: 'Aardvark', roleIds: ['mods'] }),
  ];

  it('groups by highest displayed role, then online, then offline, by rank and name', () => {
    const groups = groupMembers(members, roles);
    expect(groups.map((g) => [g.key, g.members.map((m) => m.userId)])).toEqual([
      ['role:admins', ['amy']],
      ['role:mods', ['ann', 'zed']],
      ['online', ['bob', 'cat']],
      ['offline', ['off-high', 'off-low']],
    ]);
  });

  it('leaves out empty groups', () => {
    expect(groupMembers([member('a')], roles).map((g) => g.key)).toEqual(['online']);
    expect(groupMembers([], roles)).toEqual([]);
  });

  it('colours by the highest coloured role even when not displayed separately', () => {
    expect(memberRoleColour(member('x', { roleIds: ['mods', 'quiet'] }), roles)).toBe('#3498DB');
    expect(memberRoleColour(member('x', { roleIds: ['mods'] }), roles)).toBeNull();
  });

  it('windows over all groups in order', () => {
    const groups = groupMembers(members, roles);
    expect(windowGroups(groups, 4).map((g) => g.members.length)).toEqual([1, 2, 1]);
    expect(windowGroups(groups, 100)).toEqual(groups);
  });
});

describe('member paging', () => {
  it.each([
    [
      'renders 80 more of what is loaded',
      { rendered: 120, loaded: 300, hasNextPage: true, loading: false },
      { kind: 'render', rendered: 200 },
      'render',
    ],
    [
      'renders the rest when fewer than 80 wait',
      { rendered: 120, loaded: 150, hasNextPage: false, loading: false },
      { kind: 'render', rendered: 150 },
      'render',
    ],
    [
      'fetches once everything loaded is rendered',
      { rendered: 240, loaded: 240, hasNextPage: true, loading: false },
      { kind: 'fetch' },
      'fetch',
    ],
    [
      'waits while a page loads',
      { rendered: 240, loaded: 240, hasNextPage: true, loading: true },
      { kind: 'none' },
      'loading',
    ],
    [
      'stops after the last page',
      { rendered: 240, loaded: 240, hasNextPage: false, loading: false },
      { kind: 'none' },
      null,
    ],
  ])('%s', (_label, input, step, button) => {
    expect(nextPagingStep(input)).toEqual(step);
    expect(pagingButton(input)).toBe(button);
  });
});
