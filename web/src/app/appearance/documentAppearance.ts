import type { PerformanceMode, Theme } from '../../core/settings/settingsValues';

export const REDUCED_MOTION_QUERY = '(prefers-reduced-motion: reduce)';

/** With the system's reduced-motion request the full mode shows as `dengeli`; others stay. */
export function effectivePerformanceMode(mode: PerformanceMode, prefersReducedMotion: boolean): PerformanceMode {
  return prefersReducedMotion && mode === 'tam' ? 'dengeli' : mode;
}

export function prefersReducedMotion(view: Pick<Window, 'matchMedia'> | undefined = globalThis.window): boolean {
  return typeof view?.matchMedia === 'function' && view.matchMedia(REDUCED_MOTION_QUERY).matches;
}

/** Writes the attributes the stylesheet keys its themes and performance modes on. */
export function applyAppearance(root: HTMLElement, theme: Theme, mode: PerformanceMode, reducedMotion: boolean): void {
  const performance = effectivePerformanceMode(mode, reducedMotion);
  if (root.getAttribute('data-theme') !== theme) root.setAttribute('data-theme', theme);
  if (root.getAttribute('data-performance') !== performance) root.setAttribute('data-performance', performance);
}
