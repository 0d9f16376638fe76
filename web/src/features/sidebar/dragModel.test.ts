import { layoutTargetFor, voiceTargetFor, type DragSubject, type DropZone } from './dragModel';

const channelDrag: DragSubject = { kind: 'layout', item: { kind: 'channel', id: 'c' }, name: 'c', channelType: 'text' };
const categoryDrag: DragSubject = { kind: 'layout', item: { kind: 'category', id: 'k' }, name: 'k', channelType: null };
const occupant: DragSubject = { kind: 'occupant', userId: 'u', name: 'U', fromChannelId: 'room-a' };
const zone = (target: DropZone['target'], voiceChannelId: string | null = null): DropZone => ({
  priority: 1,
  target,
  voiceChannelId,
});

describe('drop targets', () => {
  it('lets a category land only at the top level', () => {
    expect(layoutTargetFor(categoryDrag, zone({ categoryId: 'other', index: 0 }))).toBeNull();
    expect(layoutTargetFor(categoryDrag, zone({ categoryId: null, index: 2 }))).toEqual({ categoryId: null, index: 2 });
    expect(layoutTargetFor(channelDrag, zone({ categoryId: 'other', index: 0 }))).toEqual({
      categoryId: 'other',
      index: 0,
    });
    expect(layoutTargetFor(channelDrag, null)).toBeNull();
  });

  it('moves occupants only into another voice room', () => {
    expect(voiceTargetFor(occupant, zone(null, 'room-b'))).toBe('room-b');
    expect(voiceTargetFor(occupant, zone(null, 'room-a'))).toBeNull();
    expect(voiceTargetFor(occupant, zone({ categoryId: null, index: 0 }))).toBeNull();
    expect(voiceTargetFor(channelDrag, zone(null, 'room-b'))).toBeNull();
  });
});
