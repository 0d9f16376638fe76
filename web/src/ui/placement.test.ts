import { computePosition, platform as domPlatform, type Platform } from '@floating-ui/react';
import {
  memberPopoutLayout,
  menuAtPointLayout,
  menuUnderElementLayout,
  reactionPickerLayout,
  submenuLayout,
  type Layout,
} from './placement';

interface Box {
  width: number;
  height: number;
}
interface Rect extends Box {
  x: number;
  y: number;
}

/** Runs a layout as the app does, on a window whose sizes the test states instead of measuring them. */
async function place(layout: Layout, anchor: Rect, floating: Box, viewport: Box) {
  const platform: Platform = {
    ...domPlatform,
    getElementRects: () => ({ reference: anchor, floating: { x: 0, y: 0, ...floating } }),
    getClippingRect: () => ({ x: 0, y: 0, ...viewport }),
    getDimensions: () => floating,
    // Left-to-right text, and nothing between the element and the window that would shift it.
    isRTL: () => false,
    getOffsetParent: () => window,
    convertOffsetParentRelativeRectToViewportRelativeRect: ({ rect }) => rect,
  };
  const element = () => document.createElement('div');
  const { x, y } = await computePosition(element(), element(), { ...layout, platform });
  return { x, y };
}

const at = (x: number, y: number): Rect => ({ x, y, width: 0, height: 0 });

describe('menu placement', () => {
  const viewport = { width: 1000, height: 700 };
  const menu = { width: 200, height: 150 };

  it.each([
    ['opens at the pointer when it fits', at(100, 100), { x: 100, y: 100 }],
    ['moves left near the right edge', at(950, 100), { x: 792, y: 100 }],
    ['moves up near the bottom edge', at(100, 680), { x: 100, y: 542 }],
    ['never leaves the top-left margin', at(-20, -5), { x: 8, y: 8 }],
  ])('%s', async (_label, pointer, expected) => {
    expect(await place(menuAtPointLayout, pointer, menu, viewport)).toEqual(expected);
  });

  it('keeps the margin when the menu is larger than the window', async () => {
    expect(await place(menuAtPointLayout, at(50, 50), { width: 2000, height: 2000 }, viewport)).toEqual({ x: 8, y: 8 });
  });

  it.each([
    ['under its button', { x: 100, y: 100, width: 40, height: 30 }, { x: 100, y: 136 }],
    ['above its button when there is no room below', { x: 100, y: 600, width: 40, height: 30 }, { x: 100, y: 444 }],
  ])('opens a menu button menu %s', async (_label, button, expected) => {
    expect(await place(menuUnderElementLayout, button, menu, viewport)).toEqual(expected);
  });

  it('opens submenus to the left when they would pass the edge', async () => {
    const submenu = { width: 240, height: 150 };
    const parent = (x: number) => ({ x, y: 100, width: 232, height: 150 });
    expect(await place(submenuLayout, parent(500), submenu, viewport)).toEqual({ x: 732, y: 100 });
    expect(await place(submenuLayout, parent(530), submenu, viewport)).toEqual({ x: 290, y: 100 });
  });
});

describe('member popout placement', () => {
  const viewport = { width: 1200, height: 800 };
  const size = { width: 340, height: 440 };
  const anchor = (left: number, top: number, right: number, bottom: number): Rect => ({
    x: left,
    y: top,
    width: right - left,
    height: bottom - top,
  });

  it.each([
    ['right of the anchor, lifted by 24', anchor(100, 200, 300, 240), { y: 176, x: 318 }],
    ['left of the anchor when the right side is too narrow', anchor(900, 200, 1100, 240), { y: 176, x: 542 }],
    ['clamped to the top edge', anchor(100, 10, 300, 40), { y: 16, x: 318 }],
    ['clamped above the bottom edge', anchor(100, 700, 300, 740), { y: 344, x: 318 }],
    ['clamped to the left edge when neither side fits', anchor(200, 200, 1000, 240), { y: 176, x: 16 }],
  ])('%s', async (_label, rect, expected) => {
    expect(await place(memberPopoutLayout, rect, size, viewport)).toEqual(expected);
  });
});

describe('reaction picker placement', () => {
  const viewport = { width: 1200, height: 800 };
  const picker = { width: 340, height: 420 };

  it.each([
    ['above its button, ending where it ends', { x: 600, y: 500, width: 32, height: 32 }, { x: 292, y: 72 }],
    ['below its button when there is no room above', { x: 600, y: 100, width: 32, height: 32 }, { x: 292, y: 140 }],
  ])('opens %s', async (_label, button, expected) => {
    expect(await place(reactionPickerLayout, button, picker, viewport)).toEqual(expected);
  });
});
