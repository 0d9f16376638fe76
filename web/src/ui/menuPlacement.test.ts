import { keepInside, submenuSide } from './menuPlacement';

describe('menu placement', () => {
  const viewport = { width: 1000, height: 700 };
  const menu = { width: 200, height: 150 };

  it.each([
    ['opens at the pointer when it fits', { x: 100, y: 100 }, { x: 100, y: 100 }],
    ['moves left near the right edge', { x: 950, y: 100 }, { x: 792, y: 100 }],
    ['moves up near the bottom edge', { x: 100, y: 680 }, { x: 100, y: 542 }],
    ['never leaves the top-left margin', { x: -20, y: -5 }, { x: 8, y: 8 }],
  ])('%s', (_label, point, expected) => {
    expect(keepInside(point, menu, viewport)).toEqual(expected);
  });

  it('keeps the margin when the menu is larger than the window', () => {
    expect(keepInside({ x: 50, y: 50 }, { width: 2000, height: 2000 }, viewport)).toEqual({ x: 8, y: 8 });
  });

  it('opens submenus to the left when they would pass the edge', () => {
    expect(submenuSide(500, 232, 240, 1000)).toBe('right');
    expect(submenuSide(530, 232, 240, 1000)).toBe('left');
  });
});
