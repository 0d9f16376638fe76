import type { Channel, Server } from '../../../core/api/types';
import { hasChannelPermission, isOwner } from '../../../core/permissions/rights';
import type { MessageRights } from '../item/MessageItem';

const holds = (list: readonly string[] | null | undefined, name: string) => !!list?.includes(name);

/** The three rights the message list needs, from the channel's and the server's permissions. */
export function messageRights(server: Server | null, channel: Channel, userId: string | null): MessageRights {
  const channelGrants =
    (channel as Channel & { currentUserPermissions?: string[] }).currentUserPermissions ?? channel.effectivePermissions;
  const serverGrants = server?.currentUserPermissions;
  const manage = (list: readonly string[] | null | undefined) =>
    holds(list, 'Administrator') || holds(list, 'ManageMessages');
  return {
    mayManageMessages: isOwner(server, userId) || manage(channelGrants) || manage(serverGrants),
    mayReact: hasChannelPermission(server, channel, userId, 'AddReactions'),
    mayManageReactions: hasChannelPermission(server, channel, userId, 'ManageReactions'),
  };
}
