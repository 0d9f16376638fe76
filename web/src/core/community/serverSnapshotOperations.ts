import { serverApi } from '../api/serverApi';
import type { Channel, MemberDirectoryPage, ReadStateSnapshot, ServerCommand, VoiceStateEntry } from '../api/types';
import { createSignal } from '../signal';
import { repairAfterStructureChange } from './activeChannelRules';
import { isTextLike, isVoiceLike } from './channelRules';
import { useCommunityStore } from './communityStore';
import { useReadStateStore } from '../messages/readStateStore';

/**
 * Parts of a server that it can open without: when one of these calls fails the part keeps what it
 * held (nothing on a first visit) and the failure is logged, instead of the whole server failing.
 */
function optional<T>(part: string, call: Promise<T>): Promise<T | undefined> {
  return call.catch((error: unknown) => {
    console.warn(`[community] loading ${part} failed; the server opens without it`, error);
    return undefined;
  });
}

/** Who is in which voice channel of a server, as its snapshot lists them. */
export interface VoiceOccupancySnapshot {
  serverId: string;
  /** The server's voice and stage channels; a channel missing from `entries` is empty. */
  voiceChannelIds: string[];
  entries: readonly VoiceStateEntry[];
}

/** Announced after each server snapshot that could load voice occupancy; the voice room keeps it. */
export const voiceOccupancyLoaded = createSignal<VoiceOccupancySnapshot>('voice occupancy');

/**
 * Loads and stores a server's whole slice; resolves to its channels. Structure calls (server,
 * categories, channels, members, roles) must all succeed or nothing is stored.
 */
export async function loadServerSnapshot(serverId: string): Promise<Channel[]> {
  const [server, categories, channels, members, roles, directory, readStates, commands, voiceState] = await Promise.all(
    [
      serverApi.getServer(serverId),
      serverApi.getChannelCategories(serverId),
      serverApi.getChannels(serverId),
      serverApi.getMembers(serverId),
      serverApi.getRoles(serverId),
      optional<MemberDirectoryPage>('the member directory', serverApi.getMemberDirectoryPage(serverId)),
      optional<ReadStateSnapshot[]>('read states', serverApi.getChannelReadStates(serverId)),
      optional<ServerCommand[]>('commands', serverApi.getCommands(serverId)),
      optional<VoiceStateEntry[]>('voice state', serverApi.getVoiceState(serverId)),
    ],
  );

  const community = useCommunityStore.getState();
  community.updateServer(server);
  community.setCategories(serverId, categories);
  community.setChannels(serverId, channels);
  community.setMembers(serverId, members);
  if (directory) community.setMemberDirectoryPage(serverId, directory);
  community.setRoles(serverId, roles);
  if (commands) community.setCommands(serverId, commands);

  if (readStates) {
    const textChannelIds = channels.filter((c) => isTextLike(c.type)).map((c) => c.id);
    useReadStateStore.getState().setServerSnapshots(textChannelIds, readStates);
  }
  if (voiceState) {
    const voiceChannelIds = channels.filter((c) => isVoiceLike(c.type)).map((c) => c.id);
    void voiceOccupancyLoaded.emit({ serverId, voiceChannelIds, entries: voiceState });
  }
  return channels;
}

/** After a structure event: reload the server, then keep the shown channels valid. */
export async function refreshServerStructure(serverId: string): Promise<void> {
  const channels = await loadServerSnapshot(serverId);
  const state = useCommunityStore.getState();
  // The shown channels belong to the active server; a background server's reload must not replace them.
  if (state.activeServerId !== serverId) return;
  const repaired = repairAfterStructureChange(state, channels);
  state.setActiveTextChannel(repaired.activeTextChannelId);
  state.setActiveChannel(repaired.activeChannelId);
}
