import { member, role } from '../../test/fixtures/records';
import { hexColour, hexWithAlpha, memberRoleColour } from './colourRules';

describe('hexColour', () => {
  it.each<[unknown, string | null]>([
    ['#fff', '#fff'],
    ['#FfFf', '#FfFf'],
    ['#3498db', '#3498db'],
    ['#3498DB80', '#3498DB80'],
    ['#12345', null],
    ['#1234567', null],
    ['#ggg', null],
    ['fff', null],
    ['red', null],
    ['url(https://evil.test/x.png)', null],
    ['expression(alert(1))', null],
    ['#fff;background:url(x)', null],
    ['#fff\n', null],
    [' #fff', null],
    ['', null],
    [null, null],
    [undefined, null],
    [0xffffff, null],
  ])('%j gives %j', (value, expected) => {
    expect(hexColour(value)).toBe(expected);
    expect(hexColour(value, '#5c6578')).toBe(expected ?? '#5c6578');
  });
});

describe('hexWithAlpha', () => {
  it.each<[unknown, number, string | null]>([
    ['#3498db', 0.4, 'rgba(52, 152, 219, 0.4)'],
    ['#fFf', 0.4, 'rgba(255, 255, 255, 0.4)'],
    ['#00000080', 0.5, 'rgba(0, 0, 0, 0.251)'],
    ['#f008', 1, 'rgba(255, 0, 0, 0.533)'],
    ['red', 0.4, null],
    [null, 0.4, null],
  ])('%j at %s gives %j', (value, fraction, expected) => {
    expect(hexWithAlpha(value, fraction)).toBe(expected);
  });
});

describe('memberRoleColour', () => {
  const roles = [
    role('everyone', 0, { isSystemDefault: true, colorHex: '#111111' }),
    role('top', 9, { colorHex: 'red;background:url(x)' }),
    role('middle', 5, { colorHex: '#3498db' }),
    role('low', 1, { colorHex: '#e74c3c' }),
  ];

  it.each<[string[], string | null]>([
    [['top', 'middle', 'low'], '#3498db'],
    [['top', 'low'], '#e74c3c'],
    [['top'], null],
    [['everyone'], null],
    [[], null],
  ])('roles %j give %j', (roleIds, expected) => {
    expect(memberRoleColour(member('u', { roleIds }), roles)).toBe(expected);
  });
});
