import { allowsContextMenu, installPageGuards, isBlockedBrowserKey, type KeyChord } from './pageGuards';

const chord = (key: string, mods: Partial<Omit<KeyChord, 'key'>> = {}): KeyChord => ({
  key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

describe('browser key guard', () => {
  it.each([
    ['Ctrl+R', chord('r', { ctrlKey: true }), true],
    ['Cmd+R', chord('r', { metaKey: true }), true],
    ['Ctrl+Shift+R (hard reload)', chord('R', { ctrlKey: true, shiftKey: true }), true],
    ['F5', chord('F5'), true],
    ['F12', chord('F12'), true],
    ['Ctrl+Alt+I', chord('i', { ctrlKey: true, altKey: true }), true],
    ['Cmd+Alt+I', chord('I', { metaKey: true, altKey: true }), true],
    ['Ctrl+Shift+I', chord('I', { ctrlKey: true, shiftKey: true }), true],
    ['Ctrl+Shift+J', chord('J', { ctrlKey: true, shiftKey: true }), true],
    ['Ctrl+U', chord('u', { ctrlKey: true }), true],
    ['Cmd+U', chord('U', { metaKey: true }), true],
    ['plain r', chord('r'), false],
    ['Shift+R (capital letter)', chord('R', { shiftKey: true }), false],
    ['Ctrl+I (italic in an editor)', chord('i', { ctrlKey: true }), false],
    ['Ctrl+J', chord('j', { ctrlKey: true }), false],
    ['Ctrl+Shift+F (search)', chord('F', { ctrlKey: true, shiftKey: true }), false],
    ['F6', chord('F6'), false],
  ])('%s -> blocked: %s', (_name, event, blocked) => {
    expect(isBlockedBrowserKey(event)).toBe(blocked);
  });
});

describe('context menu guard', () => {
  afterEach(() => {
    document.body.innerHTML = '';
  });

  it('keeps the menu for text fields and editable content only', () => {
    document.body.innerHTML = `
      <p id="text">plain</p><input id="input" /><textarea id="area"></textarea>
      <div id="editor" contenteditable="true"><span id="inside">x</span></div>`;
    const byId = (id: string) => document.getElementById(id);
    expect(allowsContextMenu(byId('text'))).toBe(false);
    expect(allowsContextMenu(byId('input'))).toBe(true);
    expect(allowsContextMenu(byId('area'))).toBe(true);
    expect(allowsContextMenu(null)).toBe(false);
    // jsdom does not compute isContentEditable; the real engine does, so stub it for the editor.
    for (const id of ['editor', 'inside']) Object.defineProperty(byId(id), 'isContentEditable', { value: true });
    expect(allowsContextMenu(byId('inside'))).toBe(true);
  });

  it('cancels the events it guards once installed, and stops after removal', () => {
    document.body.innerHTML = '<p id="text">plain</p><input id="input" />';
    const remove = installPageGuards();
    const fire = (target: Element, event: Event) => {
      target.dispatchEvent(event);
      return event.defaultPrevented;
    };
    const menu = () => new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    const reload = () => new KeyboardEvent('keydown', { key: 'r', ctrlKey: true, bubbles: true, cancelable: true });
    const text = document.getElementById('text')!;
    const input = document.getElementById('input')!;

    expect(fire(text, menu())).toBe(true);
    expect(fire(input, menu())).toBe(false);
    expect(fire(input, reload())).toBe(true);

    remove();
    expect(fire(text, menu())).toBe(false);
    expect(fire(input, reload())).toBe(false);
  });
});
