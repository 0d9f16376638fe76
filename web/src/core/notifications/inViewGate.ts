/**
 * Whether the user can see the app right now. Inside the shell the window must be known to be
 * focused, visible and not minimized: a state the shell could not report counts as not in view,
 * since a missed notification is worse than one too many.
 */
export type Known = boolean | null;

export interface FocusState {
  browserFocused: boolean;
  documentVisible: boolean;
  insideShell: boolean;
  /** Each null when the shell could not say (or outside the shell). */
  shellFocused: Known;
  shellVisible: Known;
  shellMinimized: Known;
}

export function isAppInView(state: FocusState): boolean {
  if (!state.browserFocused || !state.documentVisible) return false;
  if (!state.insideShell) return true;
  return state.shellFocused === true && state.shellVisible === true && state.shellMinimized === false;
}
