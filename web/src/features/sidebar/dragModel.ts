import type { Channel } from '../../core/api/types';
import type { InsertTarget, MovedItem } from './layoutMove';

/** What is being dragged. */
export type DragSubject =
  | { kind: 'layout'; item: MovedItem; name: string; channelType: Channel['type'] | null }
  | { kind: 'occupant'; userId: string; name: string; fromChannelId: string };

/** What a drop zone offers: a layout place and, for voice rooms, a room to move people into. */
export interface DropZone {
  /** Innermost zones win when they overlap: slots, then rows, then category areas. */
  priority: number;
  target: InsertTarget | null;
  voiceChannelId: string | null;
}

export const SLOT_PRIORITY = 0;
export const ROW_PRIORITY = 1;
export const AREA_PRIORITY = 2;

/** The layout target for a drop, or null when this zone takes nothing from this subject. */
export function layoutTargetFor(subject: DragSubject, zone: DropZone | null): InsertTarget | null {
  if (subject.kind !== 'layout' || !zone?.target) return null;
  // Categories live at the top level only.
  if (subject.item.kind === 'category' && zone.target.categoryId !== null) return null;
  return zone.target;
}

/** The voice room an occupant drop moves into, or null (no room, or the one they are in). */
export function voiceTargetFor(subject: DragSubject, zone: DropZone | null): string | null {
  if (subject.kind !== 'occupant' || !zone?.voiceChannelId) return null;
  return zone.voiceChannelId === subject.fromChannelId ? null : zone.voiceChannelId;
}
