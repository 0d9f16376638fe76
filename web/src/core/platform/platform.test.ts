import { getPlatform, isDesktopShell, platform } from './index';
import { installFakeBridge, type FakeBridge } from './fakeBridge.testing';

describe('platform in a plain browser', () => {
  it('is not the desktop shell and rejects shell commands', async () => {
    expect(isDesktopShell()).toBe(false);
    expect(platform.kind).toBe('browser');
    await expect(platform.invoke('open_external_url', { url: 'https://x.test' })).rejects.toThrow(
      'not available in the browser: open_external_url',
    );
  });

  it('answers window reads with false and subscriptions with a no-op', async () => {
    expect(await platform.window.isMaximized()).toBe(false);
    await expect(platform.window.toggleMaximize()).resolves.toBeUndefined();
    const stop = await platform.listen('window:resized', () => undefined);
    expect(() => stop()).not.toThrow();
  });
});

describe('platform inside the desktop shell', () => {
  let bridge: FakeBridge;
  beforeEach(() => {
    bridge = installFakeBridge();
  });
  afterEach(() => bridge.uninstall());

  it('maps window operations to the service operation names', async () => {
    bridge.handle('window:is_maximized', () => true);
    bridge.handle('window:toggle_maximize', () => null);
    bridge.handle('window:start_dragging', () => null);
    expect(isDesktopShell()).toBe(true);
    expect(getPlatform().kind).toBe('desktop');
    expect(await platform.window.isMaximized()).toBe(true);
    await platform.window.toggleMaximize();
    await platform.window.startDragging();
    expect(bridge.calls.map((c) => c.command)).toEqual([
      'window:is_maximized',
      'window:toggle_maximize',
      'window:start_dragging',
    ]);
  });

  it('passes camel-case arguments through and turns rejection strings into errors', async () => {
    bridge.handle('open_external_url', (args) => {
      if (args.url !== 'https://a.test/') throw new Error('bad url');
      return null;
    });
    await platform.invoke('open_external_url', { url: 'https://a.test/' });
    expect(bridge.calls[0].args).toEqual({ url: 'https://a.test/' });
    const failure = await platform.invoke('nope').catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).message).toBe('unknown command: nope');
  });

  it('delivers resize events until unlistened', async () => {
    const sizes: unknown[] = [];
    const stop = await platform.window.onResized((size) => sizes.push(size));
    bridge.emit('window:resized', { width: 900, height: 600 });
    stop();
    stop();
    bridge.emit('window:resized', { width: 1280, height: 800 });
    expect(sizes).toEqual([{ width: 900, height: 600 }]);
    expect(bridge.listenerCount('window:resized')).toBe(0);
  });
});
