import { http, ignore, path, withQuery } from './request';
import type { ForumListing, ForumPost, ForumTag } from './types';

export const MAX_POST_TAGS = 5;

export const forumApi = {
  listPosts: (channelId: string, options: { archived?: boolean; tagId?: string | null; limit?: number } = {}) =>
    http.get<ForumListing>(
      withQuery(path`/channels/${channelId}/forum/posts`, {
        archived: options.archived ?? false,
        tagId: options.tagId,
        limit: options.limit ?? 25,
      }),
    ),
  createPost: (channelId: string, name: string, content: string, tagIds: string[]) =>
    http.post<ForumPost>(path`/channels/${channelId}/forum/posts`, {
      name,
      content,
      tagIds: tagIds.slice(0, MAX_POST_TAGS),
    }),
  createTag: (channelId: string, tag: Record<string, unknown>) =>
    http.post<ForumTag>(path`/channels/${channelId}/forum/tags`, tag),
  deleteTag: (channelId: string, tagId: string) =>
    http.delete(path`/channels/${channelId}/forum/tags/${tagId}`).then(ignore),
  updateSettings: (channelId: string, settings: Record<string, unknown>) =>
    http.patch(path`/channels/${channelId}/forum/settings`, settings).then(ignore),
};
