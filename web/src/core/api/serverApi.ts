import { http, ignore, path, withQuery } from './request';
import type {
  Ban,
  Category,
  Channel,
  ChannelLayout,
  ChannelType,
  CustomEmoji,
  Invite,
  Member,
  MemberDirectoryPage,
  ModerationLogEntry,
  PermissionOverride,
  PermissionOverrideInput,
  ReactionRoleBinding,
  ReadStateSnapshot,
  Role,
  RoleUpdate,
  Server,
  ServerCommand,
  UploadSession,
  UploadSessionRequest,
  VoiceStateEntry,
} from './types';

const serverPath = (serverId: string) => path`/servers/${serverId}`;
const memberPath = (serverId: string, userId: string) => path`/servers/${serverId}/members/${userId}`;

/** Blank texts are sent as null. */
const textOrNull = (text: string | null | undefined) => {
  const trimmed = (text ?? '').trim();
  return trimmed ? trimmed : null;
};

/** Vanity codes are case-insensitive on the service; an empty code clears it. */
export const normaliseVanityCode = (code: string | null) => textOrNull(code)?.toLowerCase() ?? null;

export interface ChannelUpdate {
  name: string;
  topic: string | null;
  slowmodeSeconds?: number;
}

/** Slowmode exists only on `text` channels; other kinds get no such key at all. */
export function buildChannelUpdateBody(type: ChannelType, update: ChannelUpdate) {
  const body: { name: string; topic: string | null; slowmodeSeconds?: number } = {
    name: update.name,
    topic: textOrNull(update.topic),
  };
  if (type === 'text') body.slowmodeSeconds = update.slowmodeSeconds ?? 0;
  return body;
}

/** Overrides with nothing allowed and nothing denied are dropped rather than stored empty. */
export function keptOverrides(overrides: PermissionOverrideInput[]): PermissionOverrideInput[] {
  return overrides
    .filter((o) => o.allowPermissions.length > 0 || o.denyPermissions.length > 0)
    .map(({ targetType, targetRoleId, targetUserId, allowPermissions, denyPermissions }) => ({
      targetType,
      targetRoleId: targetRoleId ?? null,
      targetUserId: targetUserId ?? null,
      allowPermissions,
      denyPermissions,
    }));
}

export interface InviteOptions {
  /** Hours until expiry; ignored when unlimited. */
  expiresInHours?: number;
  isUnlimited?: boolean;
}

export interface TimeoutRequest {
  durationMinutes: number | null;
  untilUtc: string | null;
  reason: string | null;
}

export const MEMBER_DIRECTORY_PAGE_SIZE = 120;

export const serverApi = {
  // Servers and structure
  getAll: () => http.get<Server[]>('/servers'),
  getServer: (serverId: string) => http.get<Server>(serverPath(serverId)),
  create: (name: string) => http.post<Server>('/servers', { name }),
  update: (serverId: string, name: string) => http.patch<Server>(serverPath(serverId), { name }),
  setVanityCode: (serverId: string, code: string | null) =>
    http.put<Server>(`${serverPath(serverId)}/vanity`, { code: normaliseVanityCode(code) }),
  createIconUploadSession: (serverId: string, body: UploadSessionRequest) =>
    http.post<UploadSession>(`${serverPath(serverId)}/icon/upload-session`, body),
  finalizeIconUpload: (serverId: string, objectKey: string) =>
    http.post<Server>(`${serverPath(serverId)}/icon/complete`, { objectKey }),
  deleteIcon: (serverId: string) => http.delete<Server>(`${serverPath(serverId)}/icon`),
  createBackgroundUploadSession: (serverId: string, body: UploadSessionRequest) =>
    http.post<UploadSession>(`${serverPath(serverId)}/background/upload-session`, body),
  finalizeBackgroundUpload: (serverId: string, objectKey: string) =>
    http.post<Server>(`${serverPath(serverId)}/background/complete`, { objectKey }),
  deleteBackground: (serverId: string) => http.delete<Server>(`${serverPath(serverId)}/background`),
  delete: (serverId: string) => http.delete(serverPath(serverId)).then(ignore),
  leave: (serverId: string) => http.delete(`${serverPath(serverId)}/membership`).then(ignore),
  getChannels: (serverId: string) => http.get<Channel[]>(`${serverPath(serverId)}/channels`),
  getChannelCategories: (serverId: string) => http.get<Category[]>(`${serverPath(serverId)}/channels/categories`),
  createChannel: (
    serverId: string,
    channel: { name: string; topic?: string | null; type: ChannelType; categoryId?: string | null },
  ) =>
    http.post<Channel>(`${serverPath(serverId)}/channels`, {
      name: channel.name,
      topic: textOrNull(channel.topic),
      type: channel.type,
      categoryId: channel.categoryId ?? null,
    }),
  updateChannel: (serverId: string, channelId: string, type: ChannelType, update: ChannelUpdate) =>
    http.patch<Channel>(path`/servers/${serverId}/channels/${channelId}`, buildChannelUpdateBody(type, update)),
  deleteChannel: (serverId: string, channelId: string) =>
    http.delete(path`/servers/${serverId}/channels/${channelId}`).then(ignore),
  createCategory: (serverId: string, name: string) =>
    http.post<Category>(`${serverPath(serverId)}/channels/categories`, { name }),
  updateCategory: (serverId: string, categoryId: string, name: string) =>
    http.patch<Category>(path`/servers/${serverId}/channels/categories/${categoryId}`, { name }),
  deleteCategory: (serverId: string, categoryId: string) =>
    http.delete(path`/servers/${serverId}/channels/categories/${categoryId}`).then(ignore),
  reorderChannelLayout: (serverId: string, layout: ChannelLayout) =>
    http.put(`${serverPath(serverId)}/channels/layout`, layout).then(ignore),
  getChannelReadStates: (serverId: string) => http.get<ReadStateSnapshot[]>(`${serverPath(serverId)}/read-states`),
  getCommands: (serverId: string) => http.get<ServerCommand[]>(`${serverPath(serverId)}/commands`),
  getVoiceState: (serverId: string) => http.get<VoiceStateEntry[]>(`${serverPath(serverId)}/voice-state`),
  updateOwnMentionPreference: (serverId: string, mentionsEnabled: boolean) =>
    http.put<{ userId: string; mentionsEnabled: boolean }>(`${serverPath(serverId)}/membership/mentions`, {
      mentionsEnabled,
    }),

  // Members and moderation
  getMembers: (serverId: string) => http.get<Member[]>(`${serverPath(serverId)}/members`),
  getMemberDirectoryPage: (serverId: string, cursor?: string | null, limit = MEMBER_DIRECTORY_PAGE_SIZE) =>
    http.get<MemberDirectoryPage>(withQuery(`${serverPath(serverId)}/members/directory`, { limit, cursor })),
  setMyNickname: (serverId: string, nickname: string | null) =>
    http.put<Member>(`${serverPath(serverId)}/members/me/nickname`, { nickname: textOrNull(nickname) }),
  setMemberNickname: (serverId: string, userId: string, nickname: string | null) =>
    http.put(`${memberPath(serverId, userId)}/nickname`, { nickname: textOrNull(nickname) }).then(ignore),
  updateMemberRoles: (serverId: string, userId: string, roleIds: string[]) =>
    http.put(`${memberPath(serverId, userId)}/roles`, { roleIds }).then(ignore),
  updateMemberMute: (serverId: string, userId: string, isMuted: boolean) =>
    http.put(`${memberPath(serverId, userId)}/mute`, { isMuted }).then(ignore),
  applyMemberTimeout: (serverId: string, userId: string, timeout: TimeoutRequest) =>
    http
      .put(`${memberPath(serverId, userId)}/timeout`, {
        durationMinutes: timeout.durationMinutes ?? null,
        untilUtc: timeout.untilUtc ?? null,
        reason: textOrNull(timeout.reason),
      })
      .then(ignore),
  clearMemberTimeout: (serverId: string, userId: string) =>
    http.delete(`${memberPath(serverId, userId)}/timeout`).then(ignore),
  applyMemberBan: (serverId: string, userId: string, reason: string | null) =>
    http.put(`${memberPath(serverId, userId)}/ban`, { reason: textOrNull(reason), isActive: true }).then(ignore),
  clearMemberBan: (serverId: string, userId: string) => http.delete(`${memberPath(serverId, userId)}/ban`).then(ignore),
  kickMember: (serverId: string, userId: string) => http.delete(memberPath(serverId, userId)).then(ignore),
  moveMemberVoiceChannel: (serverId: string, userId: string, channelId: string) =>
    http.put(`${memberPath(serverId, userId)}/voice-channel`, { channelId }).then(ignore),
  getBans: (serverId: string) => http.get<Ban[]>(`${serverPath(serverId)}/bans`),
  getModerationLogs: (serverId: string) => http.get<ModerationLogEntry[]>(`${serverPath(serverId)}/moderation/logs`),

  // Roles and permission overrides
  getRoles: (serverId: string) => http.get<Role[]>(`${serverPath(serverId)}/roles`),
  createRole: (serverId: string) => http.post<Role>(`${serverPath(serverId)}/roles`, {}),
  updateRole: (serverId: string, roleId: string, role: RoleUpdate) =>
    http.patch<Role>(path`/servers/${serverId}/roles/${roleId}`, {
      name: role.name,
      colorHex: role.colorHex,
      permissions: role.permissions,
      displaySeparately: role.displaySeparately,
      mentionable: role.mentionable,
    }),
  deleteRole: (serverId: string, roleId: string) =>
    http.delete(path`/servers/${serverId}/roles/${roleId}`).then(ignore),
  reorderRoles: (serverId: string, roleIds: string[]) =>
    http.put(`${serverPath(serverId)}/roles/order`, { roleIds }).then(ignore),
  getChannelPermissions: (serverId: string, channelId: string) =>
    http.get<PermissionOverride[]>(path`/servers/${serverId}/channels/${channelId}/permissions`),
  replaceChannelPermissions: (serverId: string, channelId: string, overrides: PermissionOverrideInput[]) =>
    http
      .put(path`/servers/${serverId}/channels/${channelId}/permissions`, { overrides: keptOverrides(overrides) })
      .then(ignore),
  // Category overrides live under /categories/, not under /channels/categories/.
  getCategoryPermissions: (serverId: string, categoryId: string) =>
    http.get<PermissionOverride[]>(path`/servers/${serverId}/categories/${categoryId}/permissions`),
  replaceCategoryPermissions: (serverId: string, categoryId: string, overrides: PermissionOverrideInput[]) =>
    http
      .put(path`/servers/${serverId}/categories/${categoryId}/permissions`, { overrides: keptOverrides(overrides) })
      .then(ignore),

  // Invites, emojis, reaction roles
  createInvite: (serverId: string, options?: InviteOptions) =>
    http.post<Invite>(
      `${serverPath(serverId)}/invites`,
      options === undefined
        ? {}
        : {
            expiresInHours: options.isUnlimited ? null : (options.expiresInHours ?? 24),
            isUnlimited: Boolean(options.isUnlimited),
          },
    ),
  getInvites: (serverId: string) => http.get<Invite[]>(`${serverPath(serverId)}/invites`),
  deleteInvite: (serverId: string, inviteId: string) =>
    http.delete(path`/servers/${serverId}/invites/${inviteId}`).then(ignore),
  sendDirectInvite: (serverId: string, targetUserId: string) =>
    http.post<{ invite: Invite; conversationId: string }>(`${serverPath(serverId)}/invites/direct-messages`, {
      targetUserId,
    }),
  getEmojis: (serverId: string) => http.get<CustomEmoji[]>(`${serverPath(serverId)}/emojis`),
  createEmojiUploadSession: (serverId: string, body: UploadSessionRequest) =>
    http.post<UploadSession>(`${serverPath(serverId)}/emojis/upload-session`, body),
  createEmoji: (serverId: string, name: string, objectKey: string, isAnimated: boolean) =>
    http.post<CustomEmoji>(`${serverPath(serverId)}/emojis`, { name, objectKey, isAnimated }),
  updateEmoji: (serverId: string, emojiId: string, name: string) =>
    http.patch(path`/servers/${serverId}/emojis/${emojiId}`, { name }).then(ignore),
  deleteEmoji: (serverId: string, emojiId: string) =>
    http.delete(path`/servers/${serverId}/emojis/${emojiId}`).then(ignore),
  getReactionRoleBindings: (serverId: string) =>
    http.get<ReactionRoleBinding[]>(`${serverPath(serverId)}/reaction-roles`),
  createReactionRoleBinding: (serverId: string, binding: Omit<ReactionRoleBinding, 'id'>) =>
    http
      .post(`${serverPath(serverId)}/reaction-roles`, {
        channelId: binding.channelId,
        messageId: binding.messageId,
        emojiKey: binding.emojiKey,
        roleId: binding.roleId,
      })
      .then(ignore),
  deleteReactionRoleBinding: (serverId: string, bindingId: string) =>
    http.delete(path`/servers/${serverId}/reaction-roles/${bindingId}`).then(ignore),
};
