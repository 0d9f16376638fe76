import type { Channel } from '../api/types';
import { firstTextChannel, firstTextLikeChannel, isTextLike } from './channelRules';

// Which channel is shown after a server's channels were (re)loaded. Each caller keeps its own rule.

export interface ActiveChannels {
  activeChannelId: string | null;
  activeTextChannelId: string | null;
}

const isTextChannelIn = (channels: readonly Channel[], id: string | null) =>
  id !== null && channels.some((c) => c.id === id && c.type === 'text');
const isListed = (channels: readonly Channel[], id: string | null) => id !== null && channels.some((c) => c.id === id);

/** After a structure event: fall back to the first exact `text` channel (never an announcement channel). */
export function repairAfterStructureChange(current: ActiveChannels, channels: readonly Channel[]): ActiveChannels {
  const fallback = firstTextChannel(channels)?.id ?? null;
  return {
    activeTextChannelId: isTextChannelIn(channels, current.activeTextChannelId)
      ? current.activeTextChannelId
      : fallback,
    activeChannelId:
      current.activeChannelId !== null && !isListed(channels, current.activeChannelId)
        ? fallback
        : current.activeChannelId,
  };
}

/** When the user opens a server: fall back to the first message (text-like) channel. */
export function repairAfterServerOpen(current: ActiveChannels, channels: readonly Channel[]): ActiveChannels {
  const fallback = firstTextLikeChannel(channels)?.id ?? null;
  return {
    activeTextChannelId: isTextChannelIn(channels, current.activeTextChannelId)
      ? current.activeTextChannelId
      : fallback,
    activeChannelId: isListed(channels, current.activeChannelId) ? current.activeChannelId : fallback,
  };
}

/** After joining or opening a server from an invite: first text-like channel, else the first channel. */
export function selectAfterInviteOpen(_current: ActiveChannels, channels: readonly Channel[]): ActiveChannels {
  const text = firstTextLikeChannel(channels)?.id ?? null;
  return { activeTextChannelId: text, activeChannelId: text ?? channels[0]?.id ?? null };
}

/**
 * Opening a notification: its channel when listed, else the first text-like one. Null when the server
 * has neither (the caller then drops the pending jump).
 */
export function selectForNotification(
  current: ActiveChannels,
  channels: readonly Channel[],
  channelId: string | null,
): ActiveChannels | null {
  const target = channels.find((c) => c.id === channelId) ?? firstTextLikeChannel(channels);
  if (!target) return null;
  return {
    activeChannelId: target.id,
    activeTextChannelId: isTextLike(target.type) ? target.id : current.activeTextChannelId,
  };
}
