import { applyAppearance, effectivePerformanceMode, prefersReducedMotion } from './documentAppearance';

describe('document appearance', () => {
  it.each([
    ['tam', false, 'tam'],
    ['tam', true, 'dengeli'],
    ['dengeli', true, 'dengeli'],
    ['performans', true, 'performans'],
    ['performans', false, 'performans'],
  ] as const)('mode %s with reduced motion %s shows as %s', (mode, reduced, shown) => {
    expect(effectivePerformanceMode(mode, reduced)).toBe(shown);
  });

  it('writes both attributes on the root element', () => {
    const root = document.createElement('html');
    applyAppearance(root, 'gunisigi', 'tam', true);
    expect(root.dataset).toMatchObject({ theme: 'gunisigi', performance: 'dengeli' });
    applyAppearance(root, 'amber', 'performans', false);
    expect(root.dataset).toMatchObject({ theme: 'amber', performance: 'performans' });
  });

  it('reads the reduced-motion query, and counts a missing matchMedia as no request', () => {
    const matchMedia = vi.fn(
      (query: string) => ({ matches: query === '(prefers-reduced-motion: reduce)' }) as MediaQueryList,
    );
    expect(prefersReducedMotion({ matchMedia })).toBe(true);
    expect(prefersReducedMotion({} as Window)).toBe(false);
  });
});
