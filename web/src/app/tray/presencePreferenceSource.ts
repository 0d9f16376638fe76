/**
 * Where the tray bridge reads and writes the user's presence preference. The presence store
 * installs itself here; until it does, a small in-memory holder stands in (no preference,
 * which the tray shows as online), so the tray's choice still round-trips through the page.
 */
import type { PresencePreference } from '../../core/api/types';

export interface PresencePreferenceSource {
  getPreference(): PresencePreference | null;
  /** May answer later (the service is asked); a refusal restores the previous value itself. */
  setPreference(preference: PresencePreference): void | Promise<void>;
  /** Calls `onChange` after every change of the preference; returns the unsubscribe function. */
  subscribe(onChange: () => void): () => void;
}

export function createLocalPresenceSource(initial: PresencePreference | null = null): PresencePreferenceSource {
  let preference = initial;
  const listeners = new Set<() => void>();
  return {
    getPreference: () => preference,
    setPreference: (next) => {
      if (next === preference) return;
      preference = next;
      listeners.forEach((listener) => listener());
    },
    subscribe: (onChange) => {
      listeners.add(onChange);
      return () => listeners.delete(onChange);
    },
  };
}

let source: PresencePreferenceSource = createLocalPresenceSource();
const sourceListeners = new Set<() => void>();

export function getPresencePreferenceSource(): PresencePreferenceSource {
  return source;
}

/** Installs the real source; returns the function that puts the previous one back. */
export function setPresencePreferenceSource(next: PresencePreferenceSource): () => void {
  const previous = source;
  source = next;
  sourceListeners.forEach((listener) => listener());
  return () => {
    if (source !== next) return;
    source = previous;
    sourceListeners.forEach((listener) => listener());
  };
}

/**
 * Follows the preference across a change of source: `onChange` runs on every change of the
 * current source's preference and once when the source itself is replaced.
 */
export function followPresencePreference(onChange: () => void): () => void {
  let stopSource = source.subscribe(onChange);
  const onSourceReplaced = () => {
    stopSource();
    stopSource = source.subscribe(onChange);
    onChange();
  };
  sourceListeners.add(onSourceReplaced);
  return () => {
    sourceListeners.delete(onSourceReplaced);
    stopSource();
  };
}
