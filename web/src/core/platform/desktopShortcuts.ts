import { getPlatform, platform } from './index';
import type { Platform, Unlisten } from './types';

/** One key event of a registered shortcut, as the shell reports it. */
export interface ShortcutEvent {
  /** The accelerator text as it was registered. */
  shortcut: string;
  /** The shell's id of the registration. */
  id: number;
  state: 'Pressed' | 'Released';
}

export type ShortcutHandler = (event: ShortcutEvent) => void;

/** The shell event that carries every shortcut event, tagged with the channel it belongs to. */
export const SHORTCUT_EVENT = 'global_shortcut:event';

interface Channel {
  handler: ShortcutHandler;
  shortcuts: Set<string>;
}

const channels = new Map<number, Channel>();
let nextChannelId = 1;
// One subscription per host; a new bridge (a test installing another) gets a new one.
let subscription: { host: Platform; ready: Promise<Unlisten> } | null = null;

function dispatch(payload: unknown): void {
  if (!payload || typeof payload !== 'object') return;
  const { channel, shortcut, id, state } = payload as Record<string, unknown>;
  const target = typeof channel === 'number' ? channels.get(channel) : undefined;
  if (!target || typeof shortcut !== 'string' || typeof id !== 'number') return;
  if (state !== 'Pressed' && state !== 'Released') return;
  target.handler({ shortcut, id, state });
}

function subscribe(): Promise<Unlisten> {
  const host = getPlatform();
  if (subscription?.host !== host) {
    const ready = host.listen(SHORTCUT_EVENT, dispatch);
    subscription = { host, ready };
    // A failed subscription is retried by the next registration.
    ready.catch(() => {
      if (subscription?.ready === ready) subscription = null;
    });
  }
  return subscription.ready;
}

const asList = (accelerators: string | string[]): string[] =>
  Array.isArray(accelerators) ? [...accelerators] : [accelerators];

/**
 * Registers system-wide shortcuts; every press and release reaches `handler`. Rejects when an
 * accelerator does not parse or the system refuses it (another application holds it).
 */
export async function registerGlobalShortcut(accelerators: string | string[], handler: ShortcutHandler): Promise<void> {
  const shortcuts = asList(accelerators);
  await subscribe();
  const channelId = nextChannelId++;
  channels.set(channelId, { handler, shortcuts: new Set(shortcuts) });
  try {
    await platform.invoke('global_shortcut:register', { shortcuts, handler: channelId });
  } catch (error) {
    channels.delete(channelId);
    throw error;
  }
  // Registering a shortcut again moves it to the new channel in the shell.
  for (const [id, channel] of channels) {
    if (id === channelId) continue;
    shortcuts.forEach((shortcut) => channel.shortcuts.delete(shortcut));
    if (channel.shortcuts.size === 0) channels.delete(id);
  }
}

/** Gives shortcuts back; their events stop. */
export async function unregisterGlobalShortcut(accelerators: string | string[]): Promise<void> {
  const shortcuts = asList(accelerators);
  await platform.invoke('global_shortcut:unregister', { shortcuts });
  for (const [id, channel] of channels) {
    shortcuts.forEach((shortcut) => channel.shortcuts.delete(shortcut));
    if (channel.shortcuts.size === 0) channels.delete(id);
  }
}

export async function isGlobalShortcutRegistered(accelerator: string): Promise<boolean> {
  return (await platform.invoke<unknown>('global_shortcut:is_registered', { shortcut: accelerator })) === true;
}
