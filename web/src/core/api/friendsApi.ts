import { http, ignore, path, withQuery } from './request';
import type { FriendSearchResult, FriendsOverview } from './types';

export const friendsApi = {
  getOverview: () => http.get<FriendsOverview>('/friends'),
  search: (q: string) => http.get<FriendSearchResult[]>(withQuery('/friends/search', { q })),
  sendRequest: (targetUserId: string) => http.post('/friends/requests', { targetUserId }).then(ignore),
  acceptRequest: (friendshipId: string) => http.post(path`/friends/requests/${friendshipId}/accept`).then(ignore),
  rejectRequest: (friendshipId: string) => http.post(path`/friends/requests/${friendshipId}/reject`).then(ignore),
  cancelRequest: (friendshipId: string) => http.delete(path`/friends/requests/${friendshipId}`).then(ignore),
  removeFriend: (userId: string) => http.delete(path`/friends/${userId}`).then(ignore),
  blockUser: (targetUserId: string) => http.post('/friends/blocks', { targetUserId }).then(ignore),
  unblockUser: (userId: string) => http.delete(path`/friends/blocks/${userId}`).then(ignore),
};
