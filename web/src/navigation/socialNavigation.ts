/**
 * The app page's people handlers: open a direct message, block or unblock, invite someone to a
 * server, create a group. Menus and panels call these; each shows its own outcome.
 */
import { conversationApi } from '../core/api/conversationApi';
import { friendsApi } from '../core/api/friendsApi';
import { serverApi } from '../core/api/serverApi';
import type { ConversationSummary, Member, Server } from '../core/api/types';
import { useCommunityStore } from '../core/community/communityStore';
import { useConversationStore } from '../core/conversations/conversationStore';
import { refreshFriendsOverview } from '../core/friends/friendsOperations';
import { useFriendsStore } from '../core/friends/friendsStore';
import { getErrorMessage } from '../core/http/errorMessage';
import { t } from '../core/i18n';
import { toast } from '../core/toasts/toastStore';
import { useWorkspaceStore, type DirectContact } from '../core/workspace/workspaceStore';
import { refreshConversationVoiceParticipants } from '../voice/voiceService';

/** A person as any list holds them; `directConversationId` when the record knows it. */
export interface PersonRecord {
  userId: string;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status?: string;
  directConversationId?: string | null;
}

const asContact = (person: PersonRecord, directConversationId: string | null): DirectContact => ({
  userId: person.userId,
  username: person.username,
  displayName: person.displayName,
  avatarUrl: person.avatarUrl,
  status: person.status,
  directConversationId,
});

/** Shows the direct conversation with a person, or a draft to them when there is none yet. */
export function openDirectMessage(person: PersonRecord): void {
  const workspace = useWorkspaceStore.getState();
  const friend = useFriendsStore.getState().friends.find((f) => f.userId === person.userId);
  workspace.setActiveWorkspace('friends');
  const conversationId = friend?.directConversationId || person.directConversationId || null;
  if (conversationId) workspace.setSelectedConversationId(conversationId);
  else workspace.setSelectedDirectContact(asContact(friend ?? person, null));
}

/** Blocks or unblocks; the failure is passed on so the asking menu can re-enable its entry. */
export async function updateBlockedUser(person: PersonRecord, block: boolean): Promise<void> {
  try {
    if (block) await friendsApi.blockUser(person.userId);
    else await friendsApi.unblockUser(person.userId);
  } catch (error) {
    toast.error(getErrorMessage(error, block ? 'social.userBlockFailed' : 'social.userUnblockFailed'));
    throw error;
  }
  await refreshFriendsOverview();
  toast.success(
    t(block ? 'social.friendsCenter.userBlocked' : 'social.friendsCenter.userUnblocked', { name: person.displayName }),
  );
}

/** True when `userId` blocked by the user. */
export const isBlockedByMe = (userId: string): boolean =>
  useFriendsStore.getState().blockedUsers.some((b) => b.userId === userId);

const fullMemberLists = new Map<string, Promise<readonly Member[]>>();

/** A server's full member list, loaded once unless the store already has it. */
async function ensureMembers(serverId: string): Promise<readonly Member[]> {
  const known = useCommunityStore.getState().members[serverId];
  if (known) return known;
  let load = fullMemberLists.get(serverId);
  if (!load) {
    load = serverApi.getMembers(serverId).then((members) => {
      useCommunityStore.getState().setMembers(serverId, members);
      return members;
    });
    fullMemberLists.set(serverId, load);
    load.catch(() => fullMemberLists.delete(serverId));
  }
  return load;
}

/**
 * Keeps the member lists of the servers where the user may invite, so menus can tell who is in
 * them already and the home space can name shared servers.
 */
export function loadInvitableMemberLists(servers: readonly Server[]): void {
  for (const server of servers) {
    if (!server.currentUserPermissions?.includes('CreateInvites')) continue;
    ensureMembers(server.id).catch((error: unknown) => console.warn('[social] loading the member list failed', error));
  }
}

/** Sends the person an invite to the server as a direct message, then shows that conversation. */
export async function inviteToServer(person: PersonRecord, server: Server): Promise<void> {
  try {
    const members = await ensureMembers(server.id);
    if (members.some((m) => m.userId === person.userId)) {
      toast.info(t('social.serverInviteAlreadyMember', { member: person.displayName, server: server.name }));
      return;
    }
    const sent = await serverApi.sendDirectInvite(server.id, person.userId);
    await refreshFriendsOverview();
    const friend = useFriendsStore.getState().friends.find((f) => f.userId === person.userId);
    const conversationId = friend?.directConversationId || sent.conversationId;
    try {
      useConversationStore.getState().upsertConversationSummary(await conversationApi.getConversation(conversationId));
    } catch (error) {
      console.warn('[social] loading the invited conversation failed', error);
    }
    const workspace = useWorkspaceStore.getState();
    workspace.setActiveWorkspace('friends');
    if (conversationId) workspace.setSelectedConversationId(conversationId);
    else workspace.setSelectedDirectContact(asContact(person, null));
    toast.success(t('social.serverInviteSent', { server: server.name, member: person.displayName }));
  } catch (error) {
    toast.error(getErrorMessage(error, 'social.serverInviteSendFailed'));
    throw error;
  }
}

/** Lists a conversation the service just returned and shows it. */
export function showConversation(summary: ConversationSummary): void {
  useConversationStore.getState().upsertConversationSummary(summary);
  const workspace = useWorkspaceStore.getState();
  workspace.setActiveWorkspace('friends');
  workspace.setSelectedConversationId(summary.id);
}

/** Creates a group of friends; resolves false (after the toast) when it could not be created. */
export async function createGroup(memberUserIds: string[], name: string): Promise<boolean> {
  let summary: ConversationSummary;
  try {
    summary = await conversationApi.createGroupConversation(memberUserIds, name.trim() || undefined);
  } catch (error) {
    toast.error(getErrorMessage(error, 'social.groupCreateFailed'));
    return false;
  }
  showConversation(summary);
  refreshConversationVoiceParticipants(summary.id).catch(() => undefined);
  toast.success(t('social.groupCreated'));
  return true;
}
