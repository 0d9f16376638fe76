import { act, fireEvent, render, screen } from '@testing-library/react';
import type { DirectoryBrowseResult, DirectoryEntry } from '../../core/api/types';
import { directoryApi } from '../../core/api/directoryApi';
import { DiscoverModal } from './DiscoverModal';

vi.mock('../../core/api/directoryApi', () => ({ directoryApi: { browse: vi.fn() } }));
const browse = vi.mocked(directoryApi.browse);

const entry = (serverId: string, name: string, extra: Partial<DirectoryEntry> = {}): DirectoryEntry => ({
  serverId,
  name,
  description: null,
  iconUrl: null,
  memberCount: 3,
  tags: [],
  isMember: false,
  joinInviteCode: 'code1',
  ...extra,
});

/** A browse answer the test releases when it wants. */
function pending() {
  let release!: (answer: DirectoryBrowseResult) => void;
  const promise = new Promise<DirectoryBrowseResult>((resolve) => (release = resolve));
  return { promise, release };
}

const settle = () => act(async () => undefined);
const advance = (ms: number) => act(async () => void vi.advanceTimersByTime(ms));
const search = () => screen.getByRole('searchbox', { name: 'Search servers…' });

beforeEach(() => {
  vi.useFakeTimers();
  browse.mockReset();
});
afterEach(() => vi.useRealTimers());

describe('the discover modal', () => {
  it('asks 300 ms after opening, and once 300 ms after the last of several quick keystrokes', async () => {
    browse.mockResolvedValue({ entries: [], categories: ['muzik'] });
    render(<DiscoverModal onClose={() => undefined} />);
    await advance(299);
    expect(browse).not.toHaveBeenCalled();
    await advance(1);
    expect(browse).toHaveBeenCalledTimes(1);
    expect(browse).toHaveBeenLastCalledWith({ category: null, q: null });

    for (const text of ['j', 'ja', 'jaz', ' jazz ']) {
      fireEvent.change(search(), { target: { value: text } });
      await advance(100);
    }
    fireEvent.click(screen.getByRole('button', { name: 'Music' }));
    await advance(299);
    expect(browse).toHaveBeenCalledTimes(1);
    await advance(1);
    expect(browse).toHaveBeenCalledTimes(2);
    expect(browse).toHaveBeenLastCalledWith({ category: 'muzik', q: 'jazz' });
  });

  it('drops an answer that comes back after a newer change', async () => {
    const first = pending();
    const second = pending();
    browse.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    render(<DiscoverModal onClose={() => undefined} />);
    await advance(300);
    fireEvent.change(search(), { target: { value: 'new' } });
    first.release({ entries: [entry('s1', 'Stale Place')], categories: [] });
    await settle();
    expect(screen.queryByText('Stale Place')).toBeNull();

    await advance(300);
    second.release({
      entries: [
        entry('s2', 'Fresh Place'),
        entry('s3', 'No Code', { joinInviteCode: null }),
        entry('s4', 'Mine', { isMember: true }),
      ],
      categories: [],
    });
    await settle();
    expect(screen.getByText('Fresh Place')).toBeTruthy();
    expect(screen.queryByText('Stale Place')).toBeNull();
    const buttons = screen.getAllByRole('button', { name: /^(Join|Already a member)$/ });
    expect(buttons.map((b) => [b.textContent, (b as HTMLButtonElement).disabled])).toEqual([
      ['Join', false],
      ['Join', true],
      ['Already a member', true],
    ]);
  });
});
