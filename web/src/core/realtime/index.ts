/**
 * The realtime hub: one connection, its groups, typing and latency, and the hub events that keep
 * the stores current. Views and stores import from here.
 *
 *   await startSignalR();               // app page start
 *   void joinChannel(channelId);        // a channel view or thread panel opens
 *   const onInput = createTypingThrottle(() => sendTyping(channelId));
 */
export {
  startSignalR,
  stopSignalR,
  restartSignalR,
  joinServer,
  leaveServer,
  joinChannel,
  leaveChannel,
  joinConversation,
  leaveConversation,
  sendTyping,
  sendConversationTyping,
  joinedGroups,
} from './connection';
export {
  useConnectionStore,
  selectTyping,
  selectConnectionStatus,
  selectLatency,
  type ConnectionStatus,
  type TypingEntry,
} from './connectionStore';
export { createTypingThrottle, TYPING_DISPLAY_MS, TYPING_SEND_INTERVAL_MS } from './typing';
export { isWindowInView, trackWindowAttention } from './windowAttention';
export { runRealtimeWhileSignedIn } from './whileSignedIn';
export {
  installVoiceService,
  installNotificationSink,
  installPresenceLink,
  installFriendsLink,
  type VoiceServiceLink,
  type NotificationSink,
  type PresenceLink,
  type FriendsLink,
} from './seams';
