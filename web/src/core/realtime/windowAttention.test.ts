import { isInView } from './windowAttention';

describe('window attention', () => {
  it.each([
    { documentVisible: true, documentFocused: true, shellVisible: null, shellFocused: null, inView: true },
    { documentVisible: true, documentFocused: true, shellVisible: true, shellFocused: true, inView: true },
    { documentVisible: false, documentFocused: true, shellVisible: null, shellFocused: null, inView: false },
    { documentVisible: true, documentFocused: false, shellVisible: null, shellFocused: null, inView: false },
    // Closing only hides the window; the page may still report itself visible and focused.
    { documentVisible: true, documentFocused: true, shellVisible: false, shellFocused: true, inView: false },
    { documentVisible: true, documentFocused: true, shellVisible: true, shellFocused: false, inView: false },
  ])('visible $documentVisible/$shellVisible, focused $documentFocused/$shellFocused → $inView', (state) => {
    expect(isInView(state)).toBe(state.inView);
  });
});
