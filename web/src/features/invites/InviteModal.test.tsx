import { act, fireEvent, render, screen } from '@testing-library/react';
import { serverApi } from '../../core/api/serverApi';
import type { Invite } from '../../core/api/types';
import { useAuthStore } from '../../core/session/authStore';
import { server } from '../../test/fixtures/records';
import { InviteModal } from './InviteModal';

vi.mock('../../core/api/serverApi', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../../core/api/serverApi')>();
  return { ...actual, serverApi: { ...actual.serverApi, createInvite: vi.fn() } };
});
const createInvite = vi.mocked(serverApi.createInvite);

const invite = (code: string, expiresAt: string | null): Invite => ({
  id: code,
  code,
  createdAt: '2026-03-01T12:00:00Z',
  creatorDisplayName: 'Aylin',
  expiresAt,
  maxUses: null,
  useCount: 0,
});

/** Answers each create call when the test says so, in any order. */
function deferAnswers() {
  const pending: ((answer: Invite) => void)[] = [];
  createInvite.mockImplementation(() => new Promise<Invite>((resolve) => pending.push(resolve)));
  return pending;
}

const settle = () => act(async () => undefined);
const manager = server('s1', { name: 'Lounge', currentUserPermissions: ['CreateInvites', 'ManageInvites'] });

beforeEach(() => {
  vi.clearAllMocks();
  useAuthStore.setState({ user: { id: 'me' } as never, isAuthenticated: true });
});
afterEach(() => vi.useRealTimers());

describe('the invite window', () => {
  it('two switch toggles create two more invites, and only the last one is shown whatever order they answer in', async () => {
    const answers = deferAnswers();
    render(<InviteModal server={manager} onClose={() => undefined} />);
    const toggle = screen.getByRole('switch', { name: 'Permanent invite' });
    fireEvent.click(toggle);
    fireEvent.click(toggle);
    expect(createInvite.mock.calls.map(([, options]) => options?.isUnlimited)).toEqual([false, true, false]);

    // The permanent request answers last: it must not land under the 24-hour choice.
    answers[2]!(invite('LAST24', '2026-03-02T12:00:00Z'));
    await settle();
    answers[1]!(invite('PERMNT', null));
    answers[0]!(invite('FIRST1', '2026-03-02T12:00:00Z'));
    await settle();
    expect(screen.getByText('LAST24')).toBeTruthy();
    expect(screen.queryByText('PERMNT')).toBeNull();
    expect(screen.queryByText('This link will stay active permanently.')).toBeNull();
    expect(screen.getByText('24 hours')).toBeTruthy();
  });

  it('a member who may only create gets a 24-hour invite and no switch; without the right there is no request', async () => {
    createInvite.mockResolvedValue(invite('STD123', '2026-03-02T12:00:00Z'));
    const view = render(
      <InviteModal server={server('s1', { currentUserPermissions: ['CreateInvites'] })} onClose={() => undefined} />,
    );
    await settle();
    expect(screen.queryByRole('switch')).toBeNull();
    expect(createInvite).toHaveBeenCalledWith('s1', { expiresInHours: 24, isUnlimited: false });
    view.unmount();

    createInvite.mockClear();
    render(
      <InviteModal server={server('s1', { currentUserPermissions: ['ManageInvites'] })} onClose={() => undefined} />,
    );
    await settle();
    expect(createInvite).not.toHaveBeenCalled();
    expect(screen.getByRole('alert').textContent).toBe(
      'You do not have permission to create a new invite in this server.',
    );
  });

  it('a copy button reads "Copied" for two seconds, each button on its own', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    createInvite.mockResolvedValue(invite('AbC123', null));
    render(<InviteModal server={manager} onClose={() => undefined} />);
    await settle();

    fireEvent.click(screen.getByRole('button', { name: 'Copy code' }));
    await settle();
    expect(writeText).toHaveBeenCalledWith('AbC123');
    expect(screen.getByRole('button', { name: 'Copied' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Copy link' })).toBeTruthy();

    await act(async () => void vi.advanceTimersByTime(1999));
    expect(screen.getByRole('button', { name: 'Copied' })).toBeTruthy();
    await act(async () => void vi.advanceTimersByTime(1));
    expect(screen.getByRole('button', { name: 'Copy code' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Copied' })).toBeNull();
  });
});
