/**
 * The page's and the shell window's focus and visibility, kept current by the bootstrap and
 * re-read from the shell right before each notification decision.
 */
import { platform } from '../platform';
import { isAppInView, type FocusState, type Known } from './inViewGate';

const state = {
  browserFocused: typeof document !== 'undefined' && document.hasFocus(),
  documentVisible: typeof document !== 'undefined' && document.visibilityState === 'visible',
  shellFocused: null as Known,
  shellVisible: null as Known,
  shellMinimized: null as Known,
};

export function currentFocusState(): FocusState {
  return { ...state, insideShell: platform.window.isAppWindow };
}

const settledValue = (result: PromiseSettledResult<boolean>): Known =>
  result.status === 'fulfilled' && typeof result.value === 'boolean' ? result.value : null;

/** Asks the shell for the window's focus, visibility and minimized state (unknown on failure). */
export async function refreshShellWindowState(): Promise<void> {
  if (!platform.window.isAppWindow) {
    state.shellFocused = state.shellVisible = state.shellMinimized = null;
    return;
  }
  const [focused, visible, minimized] = await Promise.allSettled([
    platform.window.isFocused(),
    platform.window.isVisible(),
    platform.window.isMinimized(),
  ]);
  state.shellFocused = settledValue(focused);
  state.shellVisible = settledValue(visible);
  state.shellMinimized = settledValue(minimized);
}

/** Re-reads the shell's state, then decides. */
export async function appIsInView(): Promise<boolean> {
  await refreshShellWindowState();
  return isAppInView(currentFocusState());
}

/** Follows the page's focus and visibility; returns the function that stops it. */
export function trackPageFocus(win: Window = window, doc: Document = document): () => void {
  state.browserFocused = doc.hasFocus();
  state.documentVisible = doc.visibilityState === 'visible';
  const onFocus = () => {
    state.browserFocused = true;
  };
  const onBlur = () => {
    state.browserFocused = false;
  };
  const onVisibility = () => {
    state.documentVisible = doc.visibilityState === 'visible';
  };
  win.addEventListener('focus', onFocus);
  win.addEventListener('blur', onBlur);
  doc.addEventListener('visibilitychange', onVisibility);
  return () => {
    win.removeEventListener('focus', onFocus);
    win.removeEventListener('blur', onBlur);
    doc.removeEventListener('visibilitychange', onVisibility);
  };
}
