import type { Channel, ChannelType } from '../api/types';

export const isTextLike = (type: ChannelType | string): boolean => type === 'text' || type === 'announcement';
export const isVoiceLike = (type: ChannelType | string): boolean => type === 'voice' || type === 'stage';

export const firstTextChannel = (channels: readonly Channel[]): Channel | null =>
  channels.find((c) => c.type === 'text') ?? null;
export const firstTextLikeChannel = (channels: readonly Channel[]): Channel | null =>
  channels.find((c) => isTextLike(c.type)) ?? null;
