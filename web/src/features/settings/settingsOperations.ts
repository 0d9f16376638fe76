/**
 * What the settings pages write to the service. Each resolves once the answer is applied; a
 * failure shows its toast and leaves the form as the user typed it.
 */
import { serverApi } from '../../core/api/serverApi';
import { friendsApi } from '../../core/api/friendsApi';
import { userApi } from '../../core/api/userApi';
import { useCommunityStore } from '../../core/community/communityStore';
import { refreshFriendsOverview } from '../../core/friends/friendsOperations';
import { getErrorMessage } from '../../core/http/errorMessage';
import { uploadToPresignedTarget, UploadError } from '../../core/http/presignedUpload';
import { t } from '../../core/i18n';
import { useAuthStore } from '../../core/session/authStore';
import { toast } from '../../core/toasts/toastStore';

export const DISPLAY_NAME_MAX = 64;
export const PRONOUNS_MAX = 32;
export const ABOUT_ME_MAX = 1000;
export const NICKNAME_MAX = 32;
export const AVATAR_TYPES = 'image/png,image/jpeg,image/webp';

const updateUser = useAuthStore.getState().updateUser;

export interface ProfileForm {
  displayName: string;
  pronouns: string;
  aboutMe: string;
}

/** Resolves to whether the service took the profile. */
export async function saveProfile(form: ProfileForm): Promise<boolean> {
  try {
    const user = await userApi.updateMe({
      displayName: form.displayName.trim(),
      pronouns: form.pronouns,
      aboutMe: form.aboutMe,
    });
    updateUser({
      displayName: user.displayName,
      avatarUrl: user.avatarUrl,
      aboutMe: user.aboutMe,
      pronouns: user.pronouns,
    });
    toast.success(t('settings.toast.profileUpdated'));
    return true;
  } catch (error) {
    toast.error(getErrorMessage(error, 'settings.toast.profileUpdateFailed'));
    return false;
  }
}

export async function uploadAvatar(file: File): Promise<void> {
  try {
    const session = await userApi.createAvatarUploadSession({
      fileName: file.name,
      contentType: file.type,
      size: file.size,
    });
    await uploadToPresignedTarget(session, file);
    const user = await userApi.finalizeAvatarUpload(session.objectKey);
    updateUser({ displayName: user.displayName, avatarUrl: user.avatarUrl });
    toast.success(t('settings.toast.avatarUpdated'));
  } catch (error) {
    toast.error(
      error instanceof UploadError ? error.message : getErrorMessage(error, 'settings.toast.avatarUpdateFailed'),
    );
  }
}

export async function removeAvatar(): Promise<void> {
  try {
    const user = await userApi.deleteAvatar();
    updateUser({ displayName: user.displayName, avatarUrl: user.avatarUrl });
    toast.success(t('settings.toast.avatarRemoved'));
  } catch (error) {
    toast.error(getErrorMessage(error, 'settings.toast.avatarRemoveFailed'));
  }
}

/** Sets or clears (empty) the own nickname in a server and puts the answer into its member list. */
export async function saveNickname(serverId: string, nickname: string): Promise<boolean> {
  try {
    const member = await serverApi.setMyNickname(serverId, nickname.trim() || null);
    const community = useCommunityStore.getState();
    const members = community.members[serverId] ?? [];
    community.setMembers(
      serverId,
      members.some((m) => m.userId === member.userId)
        ? members.map((m) => (m.userId === member.userId ? member : m))
        : [...members, member],
    );
    toast.success(t('settings.profile.nicknameSaved'));
    return true;
  } catch (error) {
    toast.error(getErrorMessage(error, 'settings.profile.nicknameFailed'));
    return false;
  }
}

export async function setDirectMessagesFromNonFriends(allow: boolean): Promise<void> {
  try {
    const user = await userApi.updateMe({ allowDirectMessagesFromNonFriends: allow });
    updateUser({ allowDirectMessagesFromNonFriends: user.allowDirectMessagesFromNonFriends });
    toast.success(
      t(
        user.allowDirectMessagesFromNonFriends
          ? 'settings.toast.directMessagesEnabled'
          : 'settings.toast.directMessagesDisabled',
      ),
    );
  } catch (error) {
    toast.error(getErrorMessage(error, 'settings.toast.directMessagesFailed'));
  }
}

export async function unblockUser(userId: string): Promise<void> {
  try {
    await friendsApi.unblockUser(userId);
  } catch (error) {
    toast.error(getErrorMessage(error, 'settings.toast.unblockFailed'));
    return;
  }
  await refreshFriendsOverview();
  toast.success(t('settings.toast.unblockSuccess'));
}

// The latest mention toggle per server; an older answer arriving later changes nothing.
const mentionRuns = new Map<string, number>();

/** Shown at once, then sent; a refusal puts the earlier value back unless a newer toggle followed. */
export async function setServerMentions(serverId: string, userId: string, enabled: boolean): Promise<void> {
  const community = () => useCommunityStore.getState();
  const previous = community().members[serverId]?.find((m) => m.userId === userId)?.mentionsEnabled ?? !enabled;
  const run = (mentionRuns.get(serverId) ?? 0) + 1;
  mentionRuns.set(serverId, run);
  community().updateMemberMentionsEnabled(serverId, userId, enabled);
  try {
    const answer = await serverApi.updateOwnMentionPreference(serverId, enabled);
    if (mentionRuns.get(serverId) !== run) return;
    community().updateMemberMentionsEnabled(serverId, answer.userId, answer.mentionsEnabled);
  } catch (error) {
    if (mentionRuns.get(serverId) !== run) return;
    community().updateMemberMentionsEnabled(serverId, userId, previous);
    toast.error(getErrorMessage(error, 'settings.toast.serverMentionsFailed'));
  }
}
