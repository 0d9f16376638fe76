import type { Channel } from '../../../core/api/types';
import { isTextLike } from '../../../core/community/channelRules';

export type CenterRoute =
  | { kind: 'conversations' }
  | { kind: 'no-server' }
  | { kind: 'screen-share'; userId: string }
  | { kind: 'stage' | 'voice' | 'forum' | 'channel'; channel: Channel }
  | { kind: 'waiting' };

export interface CenterInput {
  workspace: 'server' | 'friends';
  hasActiveServer: boolean;
  channels: readonly Channel[];
  activeChannelId: string | null;
  activeTextChannelId: string | null;
  viewedShareUserId: string | null;
  shareUserIds: readonly string[];
  voiceChannelId: string | null;
}

/** Which view fills the centre; the first rule that matches wins. */
export function routeCenter(input: CenterInput): CenterRoute {
  if (input.workspace === 'friends') return { kind: 'conversations' };
  if (!input.hasActiveServer) return { kind: 'no-server' };
  const find = (id: string | null) => (id ? (input.channels.find((c) => c.id === id) ?? null) : null);
  const voiceRoom = find(input.voiceChannelId);
  if (input.viewedShareUserId && input.shareUserIds.includes(input.viewedShareUserId) && voiceRoom?.type === 'voice') {
    return { kind: 'screen-share', userId: input.viewedShareUserId };
  }
  const active = find(input.activeChannelId);
  if (active?.type === 'stage' || active?.type === 'voice' || active?.type === 'forum')
    return { kind: active.type, channel: active };
  if (active && isTextLike(active.type)) return { kind: 'channel', channel: active };
  const text = find(input.activeTextChannelId);
  if (text && isTextLike(text.type)) return { kind: 'channel', channel: text };
  return { kind: 'waiting' };
}

/** The focus line of the waiting card: the first message channel's topic, else the default. */
export const serverFocusTopic = (channels: readonly Channel[]): string | null =>
  channels.find((c) => isTextLike(c.type) && c.topic?.trim())?.topic ?? null;
