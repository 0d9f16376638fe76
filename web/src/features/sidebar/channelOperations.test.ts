import { serverApi } from '../../core/api/serverApi';
import { useCommunityStore } from '../../core/community/communityStore';
import * as snapshot from '../../core/community/serverSnapshotOperations';
import { useToastStore } from '../../core/toasts/toastStore';
import { category, channel } from '../../test/fixtures/records';
import { createChannel, mutedUntilFor, slowmodeLabel } from './channelOperations';
import { saveChannelLayout, type LayoutSaveDeps } from './layoutSave';
import { moveLayoutItem } from './layoutMove';
import { useLayoutSaveStore } from './layoutSaveStore';

const categories = [category('Info', 0), category('Chat', 1)];
const channels = [channel('rules', 0, 'Info'), channel('news', 1, 'Info'), channel('general', 0, 'Chat')];

function seed() {
  const community = useCommunityStore.getState();
  community.reset();
  community.setCategories('s1', categories);
  community.setChannels('s1', channels);
}

describe('layout save', () => {
  beforeEach(() => {
    seed();
    useToastStore.setState({ toasts: [] });
    vi.restoreAllMocks();
  });

  it('shows the new order at once and keeps it when the service takes it', async () => {
    const next = moveLayoutItem(
      categories,
      channels,
      { kind: 'channel', id: 'news' },
      { categoryId: 'Chat', index: 0 },
    )!;
    let savingDuringCall = false;
    const save = vi.fn<LayoutSaveDeps['save']>(async () => {
      savingDuringCall = useLayoutSaveStore.getState().saving.s1 === true;
      expect(useCommunityStore.getState().channels.s1!.find((c) => c.id === 'news')!.categoryId).toBe('Chat');
    });
    expect(await saveChannelLayout('s1', next, { save, refresh: vi.fn() })).toBe(true);
    expect(savingDuringCall).toBe(true);
    expect(useLayoutSaveStore.getState().saving.s1).toBe(false);
    expect(save.mock.calls[0]![1].channels).toHaveLength(3);
  });

  it('rolls back by reloading the structure and says so when the save is refused', async () => {
    const next = moveLayoutItem(
      categories,
      channels,
      { kind: 'channel', id: 'news' },
      { categoryId: 'Chat', index: 0 },
    )!;
    const refresh = vi.fn(async () => useCommunityStore.getState().setChannels('s1', channels));
    const ok = await saveChannelLayout('s1', next, { save: async () => Promise.reject(new Error('403')), refresh });
    expect(ok).toBe(false);
    expect(refresh).toHaveBeenCalledWith('s1');
    expect(useCommunityStore.getState().channels.s1!.find((c) => c.id === 'news')!.categoryId).toBe('Info');
    expect(useToastStore.getState().toasts.map((t) => t.message)).toEqual(['The channel order could not be saved.']);
    expect(useLayoutSaveStore.getState().saving.s1).toBe(false);
  });
});

describe('creating a channel at a slot', () => {
  beforeEach(() => {
    seed();
    useToastStore.setState({ toasts: [] });
    vi.restoreAllMocks();
    vi.spyOn(serverApi, 'createChannel').mockResolvedValue(channel('fresh', 2, 'Info'));
  });

  it('places it at the slot and sends the whole layout', async () => {
    const reorder = vi.spyOn(serverApi, 'reorderChannelLayout').mockResolvedValue(undefined);
    await createChannel('s1', { name: 'fresh', topic: '', type: 'text' }, { categoryId: 'Info', index: 1 }, true);
    const body = reorder.mock.calls[0]![1];
    expect(body.categories).toHaveLength(2);
    expect(body.channels).toHaveLength(4);
    const info = body.channels.filter((c) => c.categoryId === 'Info').sort((a, b) => a.position - b.position);
    expect(info.map((c) => c.id)).toEqual(['rules', 'fresh', 'news']);
  });

  it('does not save a layout for a user who may not reorder, so no false order failure shows', async () => {
    const reorder = vi.spyOn(serverApi, 'reorderChannelLayout').mockRejectedValue(new Error('403'));
    const refresh = vi.spyOn(snapshot, 'refreshServerStructure').mockResolvedValue(undefined);
    expect(
      await createChannel('s1', { name: 'fresh', topic: '', type: 'text' }, { categoryId: 'Info', index: 0 }, false),
    ).toBe(true);
    expect(reorder).not.toHaveBeenCalled();
    expect(refresh).toHaveBeenCalledWith('s1');
    expect(useToastStore.getState().toasts).toEqual([]);
  });
});

describe('channel preferences', () => {
  const now = Date.UTC(2024, 0, 1);

  it.each([
    [0, null],
    [15, '2024-01-01T00:15:00.000Z'],
    [1440, '2024-01-02T00:00:00.000Z'],
  ])('mutes for %i minutes until %s', (minutes, expected) => {
    expect(mutedUntilFor(minutes, now)).toBe(expected);
  });

  it('mutes "until I turn it on" about a hundred years ahead', () => {
    expect(new Date(mutedUntilFor(-1, now)!).getUTCFullYear()).toBe(2123);
  });

  it.each([
    [0, 'channelSidebar.modal.slowmodeOff', undefined],
    [30, 'channelSidebar.modal.slowmodeSeconds', 30],
    [90, 'channelSidebar.modal.slowmodeMinutes', 2],
    [5400, 'channelSidebar.modal.slowmodeHours', 2],
  ])('labels slowmode %i s', (seconds, key, count) => {
    expect(slowmodeLabel(seconds)).toEqual(count === undefined ? { key } : { key, count });
  });
});
