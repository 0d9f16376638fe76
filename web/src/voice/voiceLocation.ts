/**
 * Where the user is talking, as the user dock names it: a conversation call by the
 * conversation's name (or its first members), a voice channel as "server / channel". Stage
 * channels have no location here: the stage view carries its own controls.
 */
import type { Channel, ConversationSummary, Server } from '../core/api/types';
import type { VoiceScope } from './voiceTypes';

export interface VoiceLocationInput {
  /** The name of a call without a name or members, in the interface language. */
  unnamedCall: string;
  activeScope: VoiceScope | null;
  activeChannelId: string | null;
  activeConversationId: string | null;
  servers: readonly Pick<Server, 'id' | 'name'>[];
  channels: Readonly<Record<string, readonly Pick<Channel, 'id' | 'name' | 'type'>[]>>;
  conversations: Readonly<Record<string, Pick<ConversationSummary, 'name' | 'members'> | undefined>>;
}

export function voiceLocation(input: VoiceLocationInput): string | null {
  if (input.activeScope === 'conversation' && input.activeConversationId) {
    const conversation = input.conversations[input.activeConversationId];
    if (conversation?.name) return conversation.name;
    const names = (conversation?.members ?? [])
      .slice(0, 3)
      .map((member) => member.displayName || member.username)
      .filter(Boolean);
    return names.length > 0 ? names.join(', ') : input.unnamedCall;
  }
  if (input.activeScope === 'channel' && input.activeChannelId) {
    for (const server of input.servers) {
      const channel = input.channels[server.id]?.find((c) => c.id === input.activeChannelId);
      if (channel) return channel.type === 'voice' ? `${server.name} / ${channel.name}` : null;
    }
  }
  return null;
}
