import { useEffect, useLayoutEffect, useState } from 'react';
import { useSettingsStore } from '../../core/settings/settingsStore';
import { applyAppearance, prefersReducedMotion, REDUCED_MOTION_QUERY } from './documentAppearance';

/**
 * Keeps `data-theme` and `data-performance` on the document in step with the settings and with
 * the system's reduced-motion request (followed live, not only at start).
 */
export function useDocumentAppearance(): void {
  const theme = useSettingsStore((state) => state.theme);
  const mode = useSettingsStore((state) => state.performanceMode);
  const [reducedMotion, setReducedMotion] = useState(prefersReducedMotion);

  useEffect(() => {
    if (typeof window.matchMedia !== 'function') return;
    const query = window.matchMedia(REDUCED_MOTION_QUERY);
    const onChange = () => setReducedMotion(query.matches);
    query.addEventListener?.('change', onChange);
    return () => query.removeEventListener?.('change', onChange);
  }, []);

  // Before paint, so a stored light theme never flashes dark.
  useLayoutEffect(() => {
    // The query is read as the effect runs; the listener above only makes it run again.
    applyAppearance(document.documentElement, theme, mode, prefersReducedMotion());
  }, [theme, mode, reducedMotion]);
}
