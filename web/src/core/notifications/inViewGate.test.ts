import { isAppInView, type FocusState } from './inViewGate';

const shell = (focused: boolean | null, visible: boolean | null, minimized: boolean | null): FocusState => ({
  browserFocused: true,
  documentVisible: true,
  insideShell: true,
  shellFocused: focused,
  shellVisible: visible,
  shellMinimized: minimized,
});

describe('app in view', () => {
  it.each<[string, FocusState, boolean]>([
    ['window focused and shown', shell(true, true, false), true],
    ['window hidden', shell(false, false, false), false],
    ['window minimized while the page still reports focus', shell(true, true, true), false],
    ['window not focused', shell(false, true, false), false],
    ['focus unknown', shell(null, true, false), false],
    ['visibility unknown', shell(true, null, false), false],
    ['minimized unknown', shell(true, true, null), false],
    ['page without focus', { ...shell(true, true, false), browserFocused: false }, false],
    ['page hidden', { ...shell(true, true, false), documentVisible: false }, false],
    ['browser tab focused and visible', { ...shell(null, null, null), insideShell: false }, true],
  ])('%s → %s', (_, state, expected) => {
    expect(isAppInView(state)).toBe(expected);
  });
});
