import { bannerState } from './ConnectionBanner';

describe('connection banner', () => {
  it.each([
    ['connecting', false, 'hidden'],
    ['error', false, 'hidden'],
    ['connected', true, 'hidden'],
    ['connecting', true, 'reconnecting'],
    ['disconnected', true, 'lost'],
    ['error', true, 'lost'],
  ] as const)('%s after a connection: %s → %s', (status, once, expected) => {
    expect(bannerState(status, once)).toBe(expected);
  });
});
