import { compact, http, path } from './request';
import type { CustomEmoji, ProfileSummary, UpdateMeRequest, UploadSession, UploadSessionRequest, User } from './types';

/** Profile edits as a form holds them; `aboutMe`/`pronouns` of "" mean "clear it". */
export interface ProfileChanges {
  displayName?: string;
  aboutMe?: string | null;
  pronouns?: string | null;
  allowDirectMessagesFromNonFriends?: boolean;
  status?: string;
}

/** Clearing is sent as the flag with the text left out; a non-empty text goes with its flag false. */
function clearable(
  text: string | null | undefined,
  textKey: 'aboutMe' | 'pronouns',
  flagKey: 'clearAboutMe' | 'clearPronouns',
) {
  if (text === undefined) return {};
  const trimmed = (text ?? '').trim();
  return trimmed ? { [textKey]: trimmed, [flagKey]: false } : { [flagKey]: true };
}

export function buildUpdateMeBody(changes: ProfileChanges): UpdateMeRequest {
  return {
    ...compact({
      displayName: changes.displayName,
      allowDirectMessagesFromNonFriends: changes.allowDirectMessagesFromNonFriends,
      status: changes.status,
    }),
    ...clearable(changes.aboutMe, 'aboutMe', 'clearAboutMe'),
    ...clearable(changes.pronouns, 'pronouns', 'clearPronouns'),
  };
}

export const userApi = {
  getMe: () => http.get<User>('/users/me'),
  updateMe: (changes: ProfileChanges) => http.patch<User>('/users/me', buildUpdateMeBody(changes)),
  createAvatarUploadSession: (body: UploadSessionRequest) =>
    http.post<UploadSession>('/users/me/avatar/upload-session', body),
  finalizeAvatarUpload: (objectKey: string) => http.post<User>('/users/me/avatar/complete', { objectKey }),
  deleteAvatar: () => http.delete<User>('/users/me/avatar'),
  getEmojis: () => http.get<CustomEmoji[]>('/users/me/emojis'),
  getProfileSummary: (userId: string) => http.get<ProfileSummary>(path`/users/${userId}/profile`),
  getNote: (userId: string) => http.get<{ content: string | null }>(path`/users/${userId}/note`),
  saveNote: (userId: string, content: string) =>
    http.put<{ content: string | null }>(path`/users/${userId}/note`, { content: content.trim() }),
};
