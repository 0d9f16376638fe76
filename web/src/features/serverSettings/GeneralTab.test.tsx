import { act, fireEvent, render, screen } from '@testing-library/react';
import { serverApi } from '../../core/api/serverApi';
import type { Server } from '../../core/api/types';
import { useAuthStore } from '../../core/session/authStore';
import { server } from '../../test/fixtures/records';
import { GeneralTab } from './GeneralTab';

vi.mock('../../core/api/serverApi', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../../core/api/serverApi')>();
  return { ...actual, serverApi: { ...actual.serverApi, setVanityCode: vi.fn(), update: vi.fn() } };
});
const api = vi.mocked(serverApi);

const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const type = (label: string, value: string) => fireEvent.change(field(label), { target: { value } });

/** The tab with callbacks that keep nothing: the tests hand it each new record themselves. */
function Harness({ initial }: { initial: Server }) {
  return (
    <GeneralTab server={initial} onSaved={() => undefined} onRefresh={() => undefined} onClose={() => undefined} />
  );
}

beforeEach(() => {
  vi.clearAllMocks();
  useAuthStore.setState({ user: { id: 'owner' } as never, isAuthenticated: true });
});

describe('the general tab', () => {
  it.each([
    ['upper case, a space and "!"', 'My Cool Server!', 'mycoolserver'],
    ['a 40-character paste', 'a'.repeat(40), 'a'.repeat(32)],
    ['dashes, underscores and other letters', 'x_y-z.ç', 'x_y-z'],
  ])('the vanity field keeps what a code may hold: %s', (_, typed, kept) => {
    render(<Harness initial={server('s1', { ownerId: 'owner' })} />);
    type('Vanity invite URL', typed);
    expect(field('Vanity invite URL').value).toBe(kept);
  });

  it('a vanity save keeps a typed, unsaved name; a new name in the record replaces it', async () => {
    const initial = server('s1', { name: 'Lounge', ownerId: 'owner' });
    const saved = { ...initial, vanityCode: 'lounge' };
    api.setVanityCode.mockResolvedValue(saved);
    let record = initial;
    const view = render(<Harness initial={record} />);
    const rerender = (next: Server) => {
      record = next;
      view.rerender(<Harness initial={record} />);
    };

    type('Server name', 'Lounge two');
    type('Vanity invite URL', 'Lounge');
    const saveVanity = screen.getByRole('button', { name: 'Save vanity code' }) as HTMLButtonElement;
    fireEvent.click(saveVanity);
    await act(async () => undefined);
    expect(api.setVanityCode).toHaveBeenCalledWith('s1', 'lounge');
    rerender(saved);
    expect(field('Server name').value).toBe('Lounge two');
    expect(field('Vanity invite URL').value).toBe('lounge');
    expect(saveVanity.disabled).toBe(true);

    rerender({ ...saved, name: 'Renamed elsewhere' });
    expect(field('Server name').value).toBe('Renamed elsewhere');
  });

  it('clearing the vanity code saves null; a blank name cannot be saved; removes need an image', async () => {
    api.setVanityCode.mockResolvedValue(server('s1'));
    render(<Harness initial={server('s1', { ownerId: 'owner', vanityCode: 'old' })} />);
    type('Vanity invite URL', '');
    fireEvent.click(screen.getByRole('button', { name: 'Save vanity code' }));
    await act(async () => undefined);
    expect(api.setVanityCode).toHaveBeenCalledWith('s1', null);

    type('Server name', '   ');
    expect((screen.getByRole('button', { name: 'Save changes' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Remove avatar' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('without the right to manage settings everything is disabled', () => {
    useAuthStore.setState({ user: { id: 'someone' } as never, isAuthenticated: true });
    render(<Harness initial={server('s1', { currentUserPermissions: ['ManageInvites'] })} />);
    expect(field('Server name').disabled).toBe(true);
    expect(field('Vanity invite URL').disabled).toBe(true);
    for (const button of screen.getAllByRole('button')) expect((button as HTMLButtonElement).disabled).toBe(true);
  });
});
