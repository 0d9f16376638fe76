import type { Channel, Server } from '../../../core/api/types';

export const MAX_FORWARD_TARGETS = 5;

export interface ForwardGroup {
  server: Server;
  channels: Channel[];
}

const allows = (channel: Channel, permission: string) =>
  channel.effectivePermissions?.includes('Administrator') || channel.effectivePermissions?.includes(permission);

/** Every loaded text channel the user can see and write in, except the message's own, by server in stored order. */
export function forwardGroups(
  servers: readonly Server[],
  channels: Record<string, readonly Channel[]>,
  sourceChannelId: string,
): ForwardGroup[] {
  return servers
    .map((server) => ({
      server,
      channels: [...(channels[server.id] ?? [])]
        .filter(
          (c) => c.type === 'text' && c.id !== sourceChannelId && allows(c, 'ViewChannel') && allows(c, 'SendMessages'),
        )
        .sort((a, b) => a.position - b.position),
    }))
    .filter((group) => group.channels.length > 0);
}

/** Ticking adds up to the limit; a tick beyond it is refused (null). Unticking always works. */
export function toggleTarget(selected: readonly string[], channelId: string): string[] | null {
  if (selected.includes(channelId)) return selected.filter((id) => id !== channelId);
  if (selected.length >= MAX_FORWARD_TARGETS) return null;
  return [...selected, channelId];
}
