import { act, fireEvent, render, screen } from '@testing-library/react';
import { directoryApi } from '../../core/api/directoryApi';
import type { DirectoryListing } from '../../core/api/types';
import { server } from '../../test/fixtures/records';
import { DirectoryTab } from './DirectoryTab';

vi.mock('../../core/api/directoryApi', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../../core/api/directoryApi')>();
  return { ...actual, directoryApi: { getListing: vi.fn(), submit: vi.fn(), withdraw: vi.fn() } };
});
const api = vi.mocked(directoryApi);

const NOW = Date.parse('2026-03-10T12:00:00Z');
const rejected = (canResubmitAt: string | null): DirectoryListing => ({
  category: 'muzik',
  description: 'Beats',
  tags: ['lofi', 'chill'],
  status: 'Rejected',
  reviewNote: 'Too short',
  canResubmitAt,
});

const settle = () => act(async () => undefined);
const applyAgain = () => screen.getByRole('button', { name: 'Apply again' }) as HTMLButtonElement;

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ['setTimeout', 'clearTimeout', 'Date'] });
  vi.clearAllMocks();
});
afterEach(() => vi.useRealTimers());

describe('the directory tab', () => {
  it('a rejection locked until tomorrow shows the date and enables applying again once it passes', async () => {
    api.getListing.mockResolvedValue(rejected('2026-03-11T12:00:00Z'));
    render(<DirectoryTab server={server('s1')} />);
    await settle();
    expect(screen.getByText('Rejected')).toBeTruthy();
    expect(screen.getByText('Review note: Too short')).toBeTruthy();
    expect(screen.getByText(/^You can apply again after .*11.* 2026\.$/)).toBeTruthy();
    expect((screen.getByLabelText('Tags (comma separated)') as HTMLInputElement).value).toBe('lofi, chill');
    expect(applyAgain().disabled).toBe(true);

    await act(async () => void vi.advanceTimersByTime(24 * 3_600_000));
    expect(applyAgain().disabled).toBe(false);
    expect(screen.queryByText(/You can apply again/)).toBeNull();
  });

  it('no listing shows the empty form with the default category; withdrawing keeps only the category', async () => {
    api.getListing.mockResolvedValueOnce(null);
    const { unmount } = render(<DirectoryTab server={server('s1')} />);
    await settle();
    expect((screen.getByLabelText('Category') as HTMLSelectElement).value).toBe('topluluk');
    expect((screen.getByRole('button', { name: 'Apply to the directory' }) as HTMLButtonElement).disabled).toBe(true);
    unmount();

    api.getListing.mockResolvedValueOnce(rejected(null));
    api.withdraw.mockResolvedValue(undefined);
    render(<DirectoryTab server={server('s1')} />);
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Remove from directory' }));
    await settle();
    expect((screen.getByLabelText('Category') as HTMLSelectElement).value).toBe('muzik');
    expect((screen.getByLabelText('Short description') as HTMLTextAreaElement).value).toBe('');
    expect((screen.getByLabelText('Tags (comma separated)') as HTMLInputElement).value).toBe('');
    expect(screen.queryByText('Rejected')).toBeNull();
    expect(screen.getByRole('button', { name: 'Apply to the directory' })).toBeTruthy();
  });
});
