import type { KorvathBridge, Platform, Unlisten, WindowControls, WindowSize } from './types';

/** The bridge rejects with one string; callers get an Error carrying that text. */
function asError(reason: unknown): Error {
  if (reason instanceof Error) return reason;
  return new Error(typeof reason === 'string' ? reason : String(reason));
}

export function createDesktopPlatform(bridge: KorvathBridge): Platform {
  const invoke = async <T = unknown>(command: string, args?: Record<string, unknown>): Promise<T> => {
    try {
      return (await bridge.invoke(command, args ?? {})) as T;
    } catch (reason) {
      throw asError(reason);
    }
  };

  const listen = async <T = unknown>(event: string, handler: (payload: T) => void): Promise<Unlisten> => {
    const unlisten = await bridge.listen(event, (payload) => handler(payload as T));
    let active = true;
    return () => {
      if (!active) return;
      active = false;
      unlisten();
    };
  };

  const call = (operation: string) => async (): Promise<void> => {
    await invoke(`window:${operation}`);
  };
  const read = (operation: string) => async (): Promise<boolean> =>
    (await invoke<unknown>(`window:${operation}`)) === true;

  const windowControls: WindowControls = {
    isMaximized: read('is_maximized'),
    isMinimized: read('is_minimized'),
    isVisible: read('is_visible'),
    isFocused: read('is_focused'),
    isFullscreen: read('is_fullscreen'),
    toggleMaximize: call('toggle_maximize'),
    minimize: call('minimize'),
    unminimize: call('unminimize'),
    show: call('show'),
    setFocus: call('set_focus'),
    close: call('close'),
    startDragging: call('start_dragging'),
    requestUserAttention: call('request_user_attention'),
    title: async () => String((await invoke<unknown>('window:title')) ?? ''),
    onResized: (handler) => listen<WindowSize>('window:resized', handler),
  };

  return {
    kind: 'desktop',
    invoke,
    listen,
    window: windowControls,
    app: {
      name: async () => String(await invoke<unknown>('app:name')),
      version: async () => String(await invoke<unknown>('app:version')),
    },
  };
}
