import type { ChannelType } from '../core/api/types';

/** The icon text of a channel kind. */
export function channelGlyph(type: ChannelType | string): string {
  switch (type) {
    case 'voice':
      return '◉';
    case 'stage':
      return '◎';
    case 'announcement':
      return '📣';
    case 'forum':
      return '▤';
    default:
      return '#';
  }
}
