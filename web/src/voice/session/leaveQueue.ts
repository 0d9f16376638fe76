/**
 * The app's one pending-leave queue. It lives outside the session engine so that leaves queued
 * before a reload are sent at start without loading the media library.
 */
import { isAxiosError } from 'axios';
import { api } from '../../core/http/apiClient';
import { apiPath } from '../../core/http/urlPath';
import { ownUserId } from '../../core/session/authStore';
import { readAccessToken } from '../../core/session/sessionPersistence';
import { useVoiceStore } from '../voiceStore';
import type { RoomTarget } from '../voiceTypes';
import { runtime } from './runtime';
import { PendingLeaveQueue, leaveOutcome } from './pendingLeaves';

const leavePath = ({ scope, roomId }: RoomTarget) =>
  scope === 'channel' ? apiPath`/channels/${roomId}/voice/leave` : apiPath`/conversations/${roomId}/voice/leave`;

export const isOnline = () => (typeof navigator === 'undefined' ? true : navigator.onLine !== false);

function storage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

/** The room the voice store shows the user in. */
export function storedActiveRoom(): RoomTarget | null {
  const voice = useVoiceStore.getState();
  if (voice.activeScope === 'channel' && voice.activeChannelId)
    return { scope: 'channel', roomId: voice.activeChannelId };
  if (voice.activeScope === 'conversation' && voice.activeConversationId) {
    return { scope: 'conversation', roomId: voice.activeConversationId };
  }
  return null;
}

/** The room being joined, else the one the store shows. */
export function activeRoomTarget(): RoomTarget | null {
  const joining = runtime.connectingTo;
  return joining ? { scope: joining.scope, roomId: joining.roomId } : storedActiveRoom();
}

export const pendingLeaves = new PendingLeaveQueue({
  storage,
  // Only a user who still holds a token: a queued leave must never be what signs someone out.
  signedInUserId: () => (readAccessToken() ? ownUserId() : null),
  isOnline,
  activeRoom: activeRoomTarget,
  async send(leave) {
    // A lost session signs nobody out here: the entry simply stays.
    try {
      const response = await api.post(leavePath(leave), undefined, {
        requireSession: true,
        keepSessionOnUnauthorized: true,
        restartRealtimeOnRefresh: false,
      });
      return leaveOutcome(response.status);
    } catch (error) {
      return leaveOutcome(isAxiosError(error) ? error.response?.status : undefined);
    }
  },
  setTimer: (run, ms) => setTimeout(run, ms),
});
