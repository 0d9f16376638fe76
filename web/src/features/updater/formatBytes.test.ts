import { formatBytes } from './formatBytes';

describe('formatBytes', () => {
  it.each([
    [0, '0 B'],
    [-5, '0 B'],
    [Number.NaN, '0 B'],
    [Number.POSITIVE_INFINITY, '0 B'],
    [1, '1 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [1048576, '1.0 MB'],
    [5 * 1024 ** 3, '5.0 GB'],
    // GB is the largest unit: a terabyte stays in GB.
    [1024 ** 4, '1024.0 GB'],
  ])('%s bytes -> %s', (value, text) => {
    expect(formatBytes(value)).toBe(text);
  });
});
