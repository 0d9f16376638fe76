import { create } from '../store';

export type Workspace = 'server' | 'friends';

/**
 * A friend-like record picked for a direct conversation that may not exist yet: while
 * `directConversationId` is null the conversation is a draft that the first message creates.
 */
export interface DirectContact {
  userId: string;
  directConversationId: string | null;
  /** A person who is not a friend has no other record to show the draft by. */
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status?: string;
}

export interface WorkspaceFields {
  /** Which side of the app page is shown. */
  activeWorkspace: Workspace;
  /** The friend whose profile pane is open (friends workspace). */
  selectedFriendId: string | null;
  /** The open direct or group conversation. */
  selectedConversationId: string | null;
  /** A direct conversation chosen by person, possibly still a draft. */
  selectedDirectContact: DirectContact | null;
}

export interface WorkspaceActions {
  setActiveWorkspace(workspace: Workspace): void;
  /** Each of the three selectors sets its own field and clears the other two. */
  setSelectedFriendId(friendId: string | null): void;
  setSelectedConversationId(conversationId: string | null): void;
  setSelectedDirectContact(contact: DirectContact | null): void;
  /**
   * Once a draft direct conversation with `userId` gets its id: selects that conversation and
   * records the id on the contact. Nothing happens when another person is selected.
   */
  updateSelectedDirectConversationId(userId: string, conversationId: string): void;
  reset(): void;
}

export type WorkspaceState = WorkspaceFields & WorkspaceActions;

export const initialWorkspaceState = (): WorkspaceFields => ({
  activeWorkspace: 'server',
  selectedFriendId: null,
  selectedConversationId: null,
  selectedDirectContact: null,
});

type Selection = Pick<WorkspaceFields, 'selectedFriendId' | 'selectedConversationId' | 'selectedDirectContact'>;

const NOTHING_SELECTED: Selection = {
  selectedFriendId: null,
  selectedConversationId: null,
  selectedDirectContact: null,
};

export const useWorkspaceStore = create<WorkspaceState>()((set, get) => {
  /** Applies a selection unless it is already the current one. */
  const select = (next: Selection) => {
    const current = get();
    if (
      current.selectedFriendId === next.selectedFriendId &&
      current.selectedConversationId === next.selectedConversationId &&
      current.selectedDirectContact === next.selectedDirectContact
    ) {
      return;
    }
    set(next);
  };

  return {
    ...initialWorkspaceState(),

    setActiveWorkspace: (workspace) => {
      if (get().activeWorkspace !== workspace) set({ activeWorkspace: workspace });
    },
    setSelectedFriendId: (friendId) => select({ ...NOTHING_SELECTED, selectedFriendId: friendId }),
    setSelectedConversationId: (conversationId) =>
      select({ ...NOTHING_SELECTED, selectedConversationId: conversationId }),
    setSelectedDirectContact: (contact) => select({ ...NOTHING_SELECTED, selectedDirectContact: contact }),

    updateSelectedDirectConversationId: (userId, conversationId) => {
      const contact = get().selectedDirectContact;
      if (!contact || contact.userId !== userId) return;
      set({
        selectedConversationId: conversationId,
        selectedDirectContact:
          contact.directConversationId === conversationId
            ? contact
            : { ...contact, directConversationId: conversationId },
      });
    },

    reset: () => set(initialWorkspaceState()),
  };
});

export const selectActiveWorkspace = (state: WorkspaceState): Workspace => state.activeWorkspace;
