import { act, fireEvent, render, screen } from '@testing-library/react';
import type { Message } from '../../../core/api/types';
import { emptyLookup } from '../content/mentionLabels';

const saved = vi.hoisted(() => [] as string[]);
vi.mock('../messageActions', () => ({
  saveEdit: async (_message: unknown, encoded: string) => {
    saved.push(encoded);
    return true;
  },
}));
const { MessageEditor } = await import('./MessageEditor');
const { useCommunityStore } = await import('../../../core/community/communityStore');

const ADA = '0f8fad5b-d9cb-469f-a165-70867728950e';
const MODS = '7c9e6679-7425-40de-944b-e07fc1f90ae7';
const lookup = {
  ...emptyLookup,
  userLabel: (id: string) => (id === ADA ? 'Ada' : null),
  roleLabel: (id: string) => (id === MODS ? 'mods' : null),
};
const message = { id: 'm1', channelId: 'c1', content: `hi <@${ADA}>, ask <@&${MODS}>` } as Message;

function open(serverId: string | null = null) {
  const onClose = vi.fn();
  render(<MessageEditor message={message} lookup={lookup} serverId={serverId} ownUserId="me" onClose={onClose} />);
  const field = screen.getByLabelText('Edit message') as HTMLTextAreaElement;
  return { field, onClose };
}

describe('editing a message in place', () => {
  beforeEach(() => (saved.length = 0));

  it('shows mentions as names, starts at the end, and keeps them attached through an edit', async () => {
    const { field, onClose } = open();
    expect(field.value).toBe('hi @Ada, ask @mods');
    expect(document.activeElement).toBe(field);
    expect(field.selectionStart).toBe(field.value.length);

    const next = `${field.value} today`;
    fireEvent.change(field, { target: { value: next, selectionStart: next.length, selectionEnd: next.length } });
    await act(async () => void fireEvent.keyDown(field, { key: 'Enter' }));
    expect(onClose).toHaveBeenCalled();
    expect(saved).toEqual([`hi <@${ADA}>, ask <@&${MODS}> today`]);
  });

  it('turns a mention it edits into plain text, and Escape closes without saving', async () => {
    const { field, onClose } = open();
    // Deleting the last letter of "@Ada" breaks that mention; the role stays a mention.
    const next = 'hi @Ad, ask @mods';
    field.setSelectionRange(6, 6);
    fireEvent.select(field);
    fireEvent.change(field, { target: { value: next, selectionStart: 6, selectionEnd: 6 } });
    await act(async () => void fireEvent.keyDown(field, { key: 'Enter' }));
    expect(saved).toEqual([`hi @Ad, ask <@&${MODS}>`]);

    fireEvent.keyDown(field, { key: 'Escape' });
    expect(onClose).toHaveBeenCalled();
    expect(saved).toHaveLength(1);
  });

  it("suggests the server's members for a new mention and saves the picked one as a mention", async () => {
    const ann = {
      userId: 'u-ann',
      username: 'ann',
      displayName: 'Ann',
      nickname: null,
      roleIds: [],
      mentionsEnabled: true,
      status: 'online',
      avatarUrl: null,
    };
    useCommunityStore.getState().setMembers('s1', [ann] as never);
    const { field } = open('s1');
    const next = `${field.value} @an`;
    fireEvent.change(field, { target: { value: next, selectionStart: next.length, selectionEnd: next.length } });
    expect(screen.getByRole('option', { name: /Ann/ })).toBeTruthy();
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(field.value).toBe('hi @Ada, ask @mods @Ann ');
    await act(async () => void fireEvent.keyDown(field, { key: 'Enter' }));
    expect(saved).toEqual([`hi <@${ADA}>, ask <@&${MODS}> <@u-ann> `]);
  });
});
