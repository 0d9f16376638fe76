import type { AppContext } from '../domain/context.js';
import { isConversationMember } from '../domain/conversations.js';
import { requireChannelAccess, requireServerAccess } from '../domain/servers.js';
import { requireUser } from '../domain/users.js';
import { HubError, type HubCaller, type HubMethod } from './chatHub.js';
import { channelGroup, conversationGroup, serverGroup } from './groups.js';

/**
 * The chat hub's methods. Every join checks that the caller may see that server, channel or
 * conversation; a refusal leaves the caller outside the group and fails the invocation.
 */
export function hubMethods(ctx: AppContext): Record<string, HubMethod> {
  const db = ctx.db;
  const idArg = (args: unknown[]): string => {
    const id = args[0];
    if (typeof id !== 'string' || !/^[A-Za-z0-9-]{1,64}$/.test(id)) throw new HubError('A valid id is required.');
    return id;
  };
  const guard = <T>(check: () => T, message: string): T => {
    try {
      return check();
    } catch {
      throw new HubError(message);
    }
  };
  const serverMember = (caller: HubCaller, serverId: string) =>
    guard(() => requireServerAccess(db, serverId, caller.userId), 'You are not a member of this server.');
  const channelViewer = (caller: HubCaller, channelId: string) =>
    guard(() => requireChannelAccess(db, channelId, caller.userId), 'You cannot view this channel.');
  const conversationMember = (caller: HubCaller, conversationId: string) => {
    if (!isConversationMember(db, conversationId, caller.userId))
      throw new HubError('You are not a member of this conversation.');
  };
  const typingPayload = (userId: string) => {
    const user = requireUser(db, userId);
    return { userId, username: user.username, displayName: user.display_name };
  };

  return {
    JoinServer(caller, args) {
      const id = idArg(args);
      serverMember(caller, id);
      ctx.hub.addToGroup(caller.connectionId, serverGroup(id));
    },
    LeaveServer(caller, args) {
      ctx.hub.removeFromGroup(caller.connectionId, serverGroup(idArg(args)));
    },
    JoinChannel(caller, args) {
      const id = idArg(args);
      channelViewer(caller, id);
      ctx.hub.addToGroup(caller.connectionId, channelGroup(id));
    },
    LeaveChannel(caller, args) {
      ctx.hub.removeFromGroup(caller.connectionId, channelGroup(idArg(args)));
    },
    JoinConversation(caller, args) {
      const id = idArg(args);
      conversationMember(caller, id);
      ctx.hub.addToGroup(caller.connectionId, conversationGroup(id));
    },
    LeaveConversation(caller, args) {
      ctx.hub.removeFromGroup(caller.connectionId, conversationGroup(idArg(args)));
    },
    Ping() {
      return 'pong';
    },
    StartTyping(caller, args) {
      const id = idArg(args);
      const access = channelViewer(caller, id);
      if (!access.has('SendMessages')) throw new HubError('You cannot send messages in this channel.');
      if (!ctx.limits.admitTyping(caller.userId)) return;
      ctx.hub.send(
        [channelGroup(id)],
        'TypingStarted',
        { channelId: id, ...typingPayload(caller.userId) },
        { exceptUserId: caller.userId },
      );
    },
    StartConversationTyping(caller, args) {
      const id = idArg(args);
      conversationMember(caller, id);
      if (!ctx.limits.admitTyping(caller.userId)) return;
      ctx.hub.send(
        [conversationGroup(id)],
        'ConversationTypingStarted',
        { conversationId: id, ...typingPayload(caller.userId) },
        { exceptUserId: caller.userId },
      );
    },
  };
}
