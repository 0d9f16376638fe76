import { act, fireEvent, render, screen } from '@testing-library/react';
import { serverApi } from '../../core/api/serverApi';
import type { Invite } from '../../core/api/types';
import { useAuthStore } from '../../core/session/authStore';
import { server } from '../../test/fixtures/records';
import { InvitesTab } from './InvitesTab';

vi.mock('../../core/api/serverApi', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../../core/api/serverApi')>();
  return {
    ...actual,
    serverApi: { ...actual.serverApi, createInvite: vi.fn(), getInvites: vi.fn(), deleteInvite: vi.fn() },
  };
});
const api = vi.mocked(serverApi);

const invite = (code: string): Invite => ({
  id: `id-${code}`,
  code,
  createdAt: '2026-03-01T12:00:00Z',
  creatorDisplayName: 'Aylin',
  expiresAt: null,
  maxUses: null,
  useCount: 2,
});
const settle = () => act(async () => undefined);
const withRights = (...rights: string[]) => server('s1', { currentUserPermissions: rights });

beforeEach(() => {
  vi.clearAllMocks();
  useAuthStore.setState({ user: { id: 'me' } as never, isAuthenticated: true });
});

describe('the invites tab', () => {
  it.each([
    ['create only', ['CreateInvites'], 'Create only', false, false, false],
    ['manage only', ['ManageInvites'], 'Manage only', false, true, true],
    ['both', ['CreateInvites', 'ManageInvites'], 'Create + manage', true, true, false],
  ])('%s: chip, switch, history and the missing-right hint', async (_, rights, chip, hasSwitch, history, hint) => {
    api.getInvites.mockResolvedValue([]);
    render(<InvitesTab server={withRights(...rights)} />);
    await settle();
    expect(screen.getByText(chip)).toBeTruthy();
    expect(screen.queryByRole('switch') !== null).toBe(hasSwitch);
    expect(screen.queryByText('Invite history') !== null).toBe(history);
    expect(api.getInvites).toHaveBeenCalledTimes(history ? 1 : 0);
    expect(screen.queryByText(/needs the “Create invites” permission/) !== null).toBe(hint);
    expect((screen.getByRole('button', { name: /^Create 24-hour invite$/ }) as HTMLButtonElement).disabled).toBe(
      !rights.includes('CreateInvites'),
    );
  });

  it('deleting the invite just made clears the latest link; the list falls back to the next one', async () => {
    const older = invite('OLDER1');
    const made = invite('NEW123');
    api.getInvites.mockResolvedValueOnce([older]).mockResolvedValueOnce([made, older]);
    api.createInvite.mockResolvedValue(made);
    api.deleteInvite.mockResolvedValue(undefined);
    render(<InvitesTab server={withRights('CreateInvites', 'ManageInvites')} />);
    await settle();
    fireEvent.click(screen.getByRole('switch', { name: 'Permanent invite' }));
    fireEvent.click(screen.getByRole('button', { name: 'Create permanent invite' }));
    await settle();
    expect(api.createInvite).toHaveBeenCalledWith('s1', { isUnlimited: true });
    const latest = () => screen.getByRole('group', { name: 'Latest link' });
    expect(latest().textContent).toContain('NEW123');
    expect(screen.getAllByText('Uses: 2 / unlimited')).toHaveLength(2);

    const entry = screen.getByText('NEW123', { selector: '.invites-entry strong' }).closest('li')!;
    fireEvent.click(entry.querySelector('button.button-danger')!);
    await settle();
    expect(api.deleteInvite).toHaveBeenCalledWith('s1', 'id-NEW123');
    expect(latest().textContent).toContain('OLDER1');
    expect(screen.queryByText('NEW123')).toBeNull();
  });
});
