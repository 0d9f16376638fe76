import { act, fireEvent, render, screen } from '@testing-library/react';
import { setLocalePreference } from '../../core/i18n';
import { platform } from '../../core/platform';
import { installFakeBridge, type FakeBridge } from '../../core/platform/fakeBridge.testing';
import { DesktopTitleBar } from './DesktopTitleBar';
import { passesDragThreshold } from './dragGesture';

describe('drag threshold', () => {
  it.each([
    [3, 3, false],
    [-3, 0, false],
    [0, -3, false],
    [4, 0, true],
    [0, 4, true],
    [-4, 2, true],
    [2, -4, true],
  ])('a move of (%i, %i) drags: %s', (dx, dy, drags) => {
    expect(passesDragThreshold({ x: 100, y: 50 }, { x: 100 + dx, y: 50 + dy })).toBe(drags);
  });
});

describe('title bar inside the desktop shell', () => {
  let bridge: FakeBridge;
  let maximized: boolean;

  beforeEach(() => {
    maximized = false;
    bridge = installFakeBridge();
    bridge.handle('window:is_maximized', () => maximized);
    bridge.handle('window:toggle_maximize', () => {
      maximized = !maximized;
      return null;
    });
    for (const op of ['minimize', 'close', 'start_dragging']) bridge.handle(`window:${op}`, () => null);
  });
  afterEach(() => bridge.uninstall());

  const commands = () => bridge.calls.map((call) => call.command);
  const dragArea = () => document.querySelector('.desktop-titlebar-drag')!;
  const settle = () => act(async () => undefined);

  it('starts the system drag only once the pointer passes 4 px with the primary button held', async () => {
    render(<DesktopTitleBar />);
    await settle();
    fireEvent.mouseDown(dragArea(), { button: 0, clientX: 10, clientY: 10 });
    fireEvent.mouseMove(dragArea(), { buttons: 1, clientX: 13, clientY: 13 });
    fireEvent.mouseMove(dragArea(), { buttons: 3, clientX: 20, clientY: 10 });
    expect(commands()).not.toContain('window:start_dragging');
    fireEvent.mouseMove(dragArea(), { buttons: 1, clientX: 10, clientY: 14 });
    fireEvent.mouseMove(dragArea(), { buttons: 1, clientX: 30, clientY: 30 });
    expect(commands().filter((c) => c === 'window:start_dragging')).toHaveLength(1);
  });

  it('forgets the press on mouse up, on leave and on a secondary press', async () => {
    render(<DesktopTitleBar />);
    await settle();
    const brand = document.querySelector('.desktop-titlebar-brand')!;
    for (const end of [() => fireEvent.mouseUp(brand), () => fireEvent.mouseLeave(brand)]) {
      fireEvent.mouseDown(brand, { button: 0, clientX: 0, clientY: 0 });
      end();
      fireEvent.mouseMove(brand, { buttons: 1, clientX: 10, clientY: 0 });
    }
    fireEvent.mouseDown(brand, { button: 2, clientX: 0, clientY: 0 });
    fireEvent.mouseMove(brand, { buttons: 1, clientX: 10, clientY: 0 });
    expect(commands()).not.toContain('window:start_dragging');
  });

  it('toggles maximize on double click and shows the restore button', async () => {
    render(<DesktopTitleBar />);
    await settle();
    expect(screen.getByRole('button', { name: 'Maximize' })).toBeInTheDocument();
    fireEvent.doubleClick(dragArea());
    await settle();
    expect(commands()).toContain('window:toggle_maximize');
    const restore = screen.getByRole('button', { name: 'Restore' });
    expect(restore.querySelector('.desktop-titlebar-glyph')).toHaveClass('is-restore');
  });

  it('picks up maximizing by other means through the resize event, ignoring failed reads', async () => {
    render(<DesktopTitleBar />);
    await settle();
    maximized = true;
    act(() => bridge.emit('window:resized', { width: 1920, height: 1080 }));
    await settle();
    expect(screen.getByRole('button', { name: 'Restore' })).toBeInTheDocument();
    bridge.handle('window:is_maximized', () => {
      throw new Error('gone');
    });
    act(() => bridge.emit('window:resized', { width: 900, height: 600 }));
    await settle();
    expect(screen.getByRole('button', { name: 'Restore' })).toBeInTheDocument();
  });

  it('minimizes and closes through the window service', async () => {
    render(<DesktopTitleBar />);
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Minimize' }));
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(commands()).toEqual(expect.arrayContaining(['window:minimize', 'window:close']));
    expect(screen.getByRole('button', { name: 'Close' })).toHaveClass('desktop-titlebar-control', 'is-close');
  });

  it('labels the window buttons in the interface language', async () => {
    render(<DesktopTitleBar />);
    await settle();
    act(() => setLocalePreference('tr'));
    expect(screen.getAllByRole('button').map((button) => button.getAttribute('aria-label'))).toEqual([
      'Küçült',
      'Büyüt',
      'Kapat',
    ]);
    act(() => setLocalePreference('system'));
  });

  it('stops listening on unmount, even when the subscription completes afterwards', async () => {
    bridge.holdListens();
    const { unmount } = render(<DesktopTitleBar />);
    unmount();
    bridge.releaseListens();
    await settle();
    expect(bridge.listenerCount('window:resized')).toBe(0);

    const second = render(<DesktopTitleBar />);
    await settle();
    expect(bridge.listenerCount('window:resized')).toBe(1);
    second.unmount();
    expect(bridge.listenerCount('window:resized')).toBe(0);
  });
});

describe('title bar in a plain browser', () => {
  it('shows the brand without window controls and never asks for a drag', () => {
    render(<DesktopTitleBar />);
    expect(screen.getByText('Korvath')).toBeInTheDocument();
    expect(document.querySelector('.desktop-titlebar-mark')).toHaveAttribute('aria-hidden', 'true');
    expect(document.querySelector('.desktop-titlebar-controls')).toBeNull();
    const startDragging = vi.spyOn(platform.window, 'startDragging');
    const toggle = vi.spyOn(platform.window, 'toggleMaximize');
    const drag = document.querySelector('.desktop-titlebar-drag')!;
    fireEvent.mouseDown(drag, { button: 0 });
    fireEvent.mouseMove(drag, { buttons: 1, clientX: 50 });
    fireEvent.doubleClick(drag);
    expect(startDragging).not.toHaveBeenCalled();
    expect(toggle).not.toHaveBeenCalled();
  });
});
