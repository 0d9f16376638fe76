/**
 * Whether the user can be looking at the app right now. A channel or conversation counts as "in
 * view" (its new messages are not unread, its mentions are consumed) only while the window is both
 * visible and focused: closing the window only hides it, and a hidden window must not swallow
 * mentions silently.
 *
 * Hub handlers need the answer synchronously, so the shell's window state is cached and re-read
 * whenever the page's own visibility or focus changes.
 */
import { platform } from '../platform';

export interface AttentionState {
  documentVisible: boolean;
  documentFocused: boolean;
  /** The shell window's state; null when unknown (outside the shell, or the shell could not say). */
  shellVisible: boolean | null;
  shellFocused: boolean | null;
}

/** In view only when everything known says visible and focused. */
export function isInView(state: AttentionState): boolean {
  return state.documentVisible && state.documentFocused && state.shellVisible !== false && state.shellFocused !== false;
}

let shellVisible: boolean | null = null;
let shellFocused: boolean | null = null;
let override: (() => boolean) | null = null;
let tracking = false;
const listeners = new Set<() => void>();

function documentState(): Pick<AttentionState, 'documentVisible' | 'documentFocused'> {
  if (typeof document === 'undefined') return { documentVisible: false, documentFocused: false };
  return { documentVisible: document.visibilityState === 'visible', documentFocused: document.hasFocus() };
}

/** Calls `listener` after every change of the page's visibility or focus (and the shell's answer). */
export function onWindowAttentionChange(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function isWindowInView(): boolean {
  // Follow the window from the first question on; the first answer inside the shell relies on the
  // page's own state until the shell has answered.
  if (!tracking) trackWindowAttention();
  if (override) return override();
  return isInView({ ...documentState(), shellVisible, shellFocused });
}

async function readShellState(): Promise<void> {
  if (!platform.window.isAppWindow) {
    shellVisible = null;
    shellFocused = null;
    return;
  }
  const [visible, focused] = await Promise.allSettled([platform.window.isVisible(), platform.window.isFocused()]);
  shellVisible = visible.status === 'fulfilled' ? visible.value : null;
  shellFocused = focused.status === 'fulfilled' ? focused.value : null;
}

/** Starts following the page's visibility and focus; returns the function that stops it. */
export function trackWindowAttention(): () => void {
  if (tracking || typeof window === 'undefined' || typeof document === 'undefined') return () => undefined;
  tracking = true;
  const refresh = () => {
    void readShellState().then(() => listeners.forEach((listener) => listener()));
  };
  refresh();
  document.addEventListener('visibilitychange', refresh);
  window.addEventListener('focus', refresh);
  window.addEventListener('blur', refresh);
  return () => {
    tracking = false;
    document.removeEventListener('visibilitychange', refresh);
    window.removeEventListener('focus', refresh);
    window.removeEventListener('blur', refresh);
  };
}

/** Test hook: answer `isWindowInView` with this instead (null restores the real check). */
export function setWindowInViewForTests(answer: (() => boolean) | null): void {
  override = answer;
}
