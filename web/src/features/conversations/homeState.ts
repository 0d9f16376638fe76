/**
 * What the home space's panels read together: contacts, the shown conversation, the selected
 * person; plus the dialogs they open and the conversation auto-selection.
 */
import { useEffect, useMemo } from 'react';
import { inviteApi } from '../../core/api/inviteApi';
import type { ConversationSummary, InviteLookup } from '../../core/api/types';
import { useCommunityStore } from '../../core/community/communityStore';
import { useConversationStore } from '../../core/conversations/conversationStore';
import { useFriendsStore } from '../../core/friends/friendsStore';
import { isValidInviteCode } from '../../core/http/externalCodes';
import { compareText, useTranslation } from '../../core/i18n';
import { selectUser, useAuthStore } from '../../core/session/authStore';
import { create } from '../../core/store';
import { useWorkspaceStore } from '../../core/workspace/workspaceStore';
import {
  autoSelection,
  buildContactList,
  selectedPerson,
  serversByPerson,
  type Contact,
  type ContactSources,
} from './conversationRules';

export function useContactSources(): ContactSources {
  const { t } = useTranslation();
  const servers = useCommunityStore((s) => s.servers);
  const members = useCommunityStore((s) => s.members);
  return useMemo(() => ({ servers, members, compare: (a, b) => compareText(a, b), t }), [servers, members, t]);
}

export function useContacts(): Contact[] {
  const friends = useFriendsStore((s) => s.friends);
  const sources = useContactSources();
  return useMemo(() => buildContactList(friends, sources), [friends, sources]);
}

export const useSelfId = (): string | null => useAuthStore(selectUser)?.id ?? null;

/** The conversation the centre shows: the selection, else the draft person's conversation. */
export function useShownConversation(): ConversationSummary | null {
  const selectedId = useWorkspaceStore((s) => s.selectedConversationId);
  const draftConversationId = useWorkspaceStore((s) => s.selectedDirectContact?.directConversationId ?? null);
  const id = selectedId ?? draftConversationId;
  return useConversationStore((s) => (id ? (s.summaries[id] ?? null) : null));
}

/** The id the centre shows, even before its summary has arrived. */
export const useShownConversationId = (): string | null =>
  useWorkspaceStore((s) => s.selectedConversationId ?? s.selectedDirectContact?.directConversationId ?? null);

export function useSelectedPerson(): Contact | null {
  const draft = useWorkspaceStore((s) => s.selectedDirectContact);
  const conversation = useShownConversation();
  const contacts = useContacts();
  const sources = useContactSources();
  const selfId = useSelfId();
  return useMemo(
    () =>
      selectedPerson({
        draft,
        conversation,
        contacts,
        selfId,
        shared: serversByPerson(sources),
        t: sources.t,
      }),
    [draft, conversation, contacts, selfId, sources],
  );
}

/** Keeps a conversation selected in the home space as the list and the draft change. */
export function useConversationAutoSelection(): void {
  const summaries = useConversationStore((s) => s.summaries);
  const selectedId = useWorkspaceStore((s) => s.selectedConversationId);
  const draft = useWorkspaceStore((s) => s.selectedDirectContact);
  useEffect(() => {
    const next = autoSelection({ conversations: Object.values(summaries), selectedId, draft });
    if (next === undefined) return;
    if (draft && next) useWorkspaceStore.getState().updateSelectedDirectConversationId(draft.userId, next);
    else useWorkspaceStore.getState().setSelectedConversationId(next);
  }, [summaries, selectedId, draft]);
}

export interface GroupPickerRequest {
  title: string;
  description: string;
  confirmLabel: string;
  candidates: Contact[];
  initialName?: string;
  /** Resolves true when the picker may close. */
  submit(userIds: string[], name: string): Promise<boolean>;
}

interface HomeDialogs {
  groupPicker: GroupPickerRequest | null;
  renameConversationId: string | null;
  openGroupPicker(request: GroupPickerRequest): void;
  openRename(conversationId: string): void;
  close(): void;
}

export const useHomeDialogs = create<HomeDialogs>()((set) => ({
  groupPicker: null,
  renameConversationId: null,
  openGroupPicker: (request) => set({ groupPicker: request, renameConversationId: null }),
  openRename: (conversationId) => set({ groupPicker: null, renameConversationId: conversationId }),
  close: () => set({ groupPicker: null, renameConversationId: null }),
}));

const inviteLookups = new Map<string, Promise<InviteLookup>>();

/**
 * One lookup per code for the session; a failed one is asked again next time. A code that cannot
 * be one is refused without a request.
 */
export function lookupInvite(code: string): Promise<InviteLookup> {
  if (!isValidInviteCode(code)) return Promise.reject(new Error('invalid invite code'));
  let found = inviteLookups.get(code);
  if (!found) {
    found = inviteApi.get(code);
    inviteLookups.set(code, found);
    found.catch(() => inviteLookups.delete(code));
  }
  return found;
}

/** Test hook: forgets the cached lookups. */
export const forgetInviteLookups = (): void => inviteLookups.clear();
