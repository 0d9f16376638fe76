import { useCallback, useEffect, useRef, useState } from 'react';
import { t } from '../../core/i18n';
import { platform } from '../../core/platform';
import { toast } from '../../core/toasts/toastStore';

export interface AutostartSwitch {
  /** Only the desktop shell starts at login. */
  available: boolean;
  /** The state the shell reported last; null until it was read. */
  enabled: boolean | null;
  /** A change is running. */
  busy: boolean;
  toggle(next: boolean): void;
}

/** The start-at-login switch: read from the shell, changed through it, and after a failure read again. */
export function useAutostartSwitch(): AutostartSwitch {
  const available = platform.kind === 'desktop';
  const [enabled, setEnabled] = useState<boolean | null>(null);
  const [busy, setBusy] = useState(false);
  const live = useRef(true);

  const read = useCallback(async () => {
    try {
      const state = await platform.autostart.isEnabled();
      if (live.current) setEnabled(state);
    } catch {
      toast.error(t('settings.toast.autostartFailed'));
    }
  }, []);

  useEffect(() => {
    live.current = true;
    if (available) void read();
    return () => {
      live.current = false;
    };
  }, [available, read]);

  const toggle = (next: boolean) => {
    if (!available || busy || enabled === null) return;
    setBusy(true);
    platform.autostart
      .setEnabled(next)
      .then(
        () => {
          if (live.current) setEnabled(next);
          toast.success(t(next ? 'settings.toast.autostartEnabled' : 'settings.toast.autostartDisabled'));
        },
        async () => {
          toast.error(t('settings.toast.autostartFailed'));
          // The shell may have done part of it: show what it reports, not what was asked.
          await read();
        },
      )
      .finally(() => {
        if (live.current) setBusy(false);
      });
  };

  return { available, enabled, busy, toggle };
}
