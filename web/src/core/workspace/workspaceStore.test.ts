import { initialWorkspaceState, useWorkspaceStore, type DirectContact } from './workspaceStore';

const store = () => useWorkspaceStore.getState();
const selection = () => {
  const { selectedFriendId, selectedConversationId, selectedDirectContact } = store();
  return { selectedFriendId, selectedConversationId, selectedDirectContact };
};
const person = { username: 'u', displayName: 'U', avatarUrl: null };
const draft: DirectContact = { userId: 'u-2', directConversationId: null, ...person };

beforeEach(() => useWorkspaceStore.setState(initialWorkspaceState()));

describe('workspace store', () => {
  it.each([
    [
      'friend',
      () => store().setSelectedFriendId('f-1'),
      { selectedFriendId: 'f-1', selectedConversationId: null, selectedDirectContact: null },
    ],
    [
      'conversation',
      () => store().setSelectedConversationId('c-1'),
      { selectedFriendId: null, selectedConversationId: 'c-1', selectedDirectContact: null },
    ],
    [
      'direct contact',
      () => store().setSelectedDirectContact(draft),
      { selectedFriendId: null, selectedConversationId: null, selectedDirectContact: draft },
    ],
  ])('selecting a %s clears the other two selections', (_name, choose, expected) => {
    // Start from each of the other selections so every pair is exercised.
    for (const previous of [
      () => store().setSelectedFriendId('f-0'),
      () => store().setSelectedConversationId('c-0'),
      () => store().setSelectedDirectContact({ userId: 'u-0', directConversationId: 'c-9', ...person }),
    ]) {
      previous();
      choose();
      expect(selection()).toEqual(expected);
    }
  });

  it('gives a draft direct conversation its id only when that person is selected', () => {
    store().setSelectedDirectContact(draft);
    store().updateSelectedDirectConversationId('someone-else', 'c-7');
    expect(selection()).toEqual({ selectedFriendId: null, selectedConversationId: null, selectedDirectContact: draft });

    store().updateSelectedDirectConversationId('u-2', 'c-7');
    expect(store().selectedConversationId).toBe('c-7');
    expect(store().selectedDirectContact).toEqual({ ...draft, directConversationId: 'c-7' });
    expect(draft.directConversationId).toBeNull(); // the caller's record is not changed in place
  });

  it('does nothing without a selected contact', () => {
    store().setSelectedFriendId('f-1');
    store().updateSelectedDirectConversationId('u-2', 'c-7');
    expect(selection()).toEqual({ selectedFriendId: 'f-1', selectedConversationId: null, selectedDirectContact: null });
  });

  it('notifies nobody when a setter changes nothing', () => {
    store().setActiveWorkspace('friends');
    store().setSelectedConversationId('c-1');
    const listener = vi.fn();
    const stop = useWorkspaceStore.subscribe(listener);
    store().setActiveWorkspace('friends');
    store().setSelectedConversationId('c-1');
    stop();
    expect(listener).not.toHaveBeenCalled();
  });

  it('resets to the server workspace with nothing selected', () => {
    store().setActiveWorkspace('friends');
    store().setSelectedDirectContact(draft);
    store().reset();
    expect(store()).toMatchObject(initialWorkspaceState());
  });
});
