import { act, render, screen } from '@testing-library/react';
import type { CustomEmoji } from '../../core/api/types';
import { useCommunityStore } from '../../core/community/communityStore';
import { ReactionPicker } from './ReactionPicker';
import type { ReactionScope } from './reactionScope';

const party: CustomEmoji = {
  id: 'e1',
  name: 'party',
  imageUrl: 'https://cdn.test/party.png',
  isAnimated: false,
  isExternal: false,
  sourceServerName: null,
};

function scope(sourceKey: string, loadCustomEmoji: () => Promise<CustomEmoji[]>): ReactionScope {
  return {
    react: vi.fn(),
    details: vi.fn(),
    clearAll: vi.fn(),
    emojiSourceKey: sourceKey,
    loadCustomEmoji,
    addButtonWhenEmpty: false,
  };
}

/** Opens the picker, lets its request settle, and says whether the custom emoji were shown. */
async function openPicker(s: ReactionScope): Promise<boolean> {
  const view = render(<ReactionPicker anchor={null} scope={s} onPick={vi.fn()} onClose={vi.fn()} />);
  await act(async () => undefined);
  const shown = screen.queryByText('party') !== null;
  view.unmount();
  return shown;
}

describe('the custom emoji of the reaction picker', () => {
  beforeEach(() => useCommunityStore.setState({ activeServerId: 's1' }));

  it('asks again after a failure and keeps only a successful answer', async () => {
    const load = vi.fn<() => Promise<CustomEmoji[]>>().mockRejectedValueOnce(new Error('offline'));
    load.mockResolvedValue([party]);
    const s = scope('server:failing', load);
    expect(await openPicker(s)).toBe(false);
    expect(await openPicker(s)).toBe(true);
    expect(await openPicker(s)).toBe(true);
    expect(load).toHaveBeenCalledTimes(2);
  });

  it('asks again once another server has been active', async () => {
    const load = vi.fn<() => Promise<CustomEmoji[]>>().mockResolvedValue([party]);
    const s = scope('server:switching', load);
    expect(await openPicker(s)).toBe(true);
    expect(await openPicker(s)).toBe(true);
    expect(load).toHaveBeenCalledTimes(1);
    useCommunityStore.setState({ activeServerId: 's2' });
    useCommunityStore.setState({ activeServerId: 's1' });
    expect(await openPicker(s)).toBe(true);
    expect(load).toHaveBeenCalledTimes(2);
  });
});
