import { placePopout } from './popoutPlacement';

describe('member popout placement', () => {
  const viewport = { width: 1200, height: 800 };
  const size = { width: 340, height: 440 };

  it.each([
    ['right of the anchor, lifted by 24', { top: 200, left: 100, right: 300, bottom: 240 }, { top: 176, left: 318 }],
    ['left of the anchor when the right side is too narrow', { top: 200, left: 900, right: 1100, bottom: 240 }, { top: 176, left: 542 }],
    ['clamped to the top edge', { top: 10, left: 100, right: 300, bottom: 40 }, { top: 16, left: 318 }],
    ['clamped above the bottom edge', { top: 700, left: 100, right: 300, bottom: 740 }, { top: 344, left: 318 }],
    ['clamped to the left edge when neither side fits', { top: 200, left: 200, right: 1000, bottom: 240 }, { top: 176, left: 16 }],
  ])('%s', (_label, anchor, expected) => {
    expect(placePopout(anchor, size, viewport)).toEqual(expected);
  });
});
