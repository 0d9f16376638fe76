import type { GlobalShortcuts, ShortcutHandler, Unlisten } from './types';

/** The bridge calls the shortcut service needs. */
export interface ShortcutBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<Unlisten>;
}

interface Channel {
  handler: ShortcutHandler;
  shortcuts: Set<string>;
}

const asList = (accelerators: string | string[]): string[] =>
  Array.isArray(accelerators) ? [...accelerators] : [accelerators];

/**
 * Global shortcuts over the shell's service. The shell sends every shortcut event as one event
 * tagged with the channel it was registered for; each registration gets its own channel, so each
 * handler hears only its own shortcuts.
 */
export function createDesktopShortcuts(bridge: ShortcutBridge): GlobalShortcuts {
  const channels = new Map<number, Channel>();
  let nextChannelId = 1;
  let subscription: Promise<Unlisten> | null = null;

  const dispatch = (payload: unknown): void => {
    if (!payload || typeof payload !== 'object') return;
    const { channel, shortcut, id, state } = payload as Record<string, unknown>;
    const target = typeof channel === 'number' ? channels.get(channel) : undefined;
    if (!target || typeof shortcut !== 'string' || typeof id !== 'number') return;
    if (state !== 'Pressed' && state !== 'Released') return;
    target.handler({ shortcut, id, state });
  };

  const subscribe = (): Promise<Unlisten> => {
    if (!subscription) {
      const ready = bridge.listen('global_shortcut:event', dispatch);
      subscription = ready;
      // A failed subscription is retried by the next registration.
      ready.catch(() => {
        if (subscription === ready) subscription = null;
      });
    }
    return subscription;
  };

  /** Takes shortcuts off every channel but `keep`; a channel left without any is dropped. */
  const release = (shortcuts: string[], keep?: number): void => {
    for (const [id, channel] of channels) {
      if (id === keep) continue;
      shortcuts.forEach((shortcut) => channel.shortcuts.delete(shortcut));
      if (channel.shortcuts.size === 0) channels.delete(id);
    }
  };

  return {
    register: async (accelerators, handler) => {
      const shortcuts = asList(accelerators);
      await subscribe();
      const channelId = nextChannelId++;
      channels.set(channelId, { handler, shortcuts: new Set(shortcuts) });
      try {
        await bridge.invoke('global_shortcut:register', { shortcuts, handler: channelId });
      } catch (error) {
        channels.delete(channelId);
        throw error;
      }
      // Registering a shortcut again moves it to the new channel in the shell.
      release(shortcuts, channelId);
    },
    unregister: async (accelerators) => {
      const shortcuts = asList(accelerators);
      await bridge.invoke('global_shortcut:unregister', { shortcuts });
      release(shortcuts);
    },
    isRegistered: async (accelerator) =>
      (await bridge.invoke('global_shortcut:is_registered', { shortcut: accelerator })) === true,
  };
}
