/**
 * Opening a server, for every path that does it (the rail, an invite, a notification, start-up):
 * list it when missing, make it active, join its hub group, load its snapshot, then show the
 * channel that the caller's rule picks, unless the user has moved on meanwhile.
 */
import { serverApi } from '../core/api/serverApi';
import type { Channel, Server } from '../core/api/types';
import { repairAfterServerOpen, type ActiveChannels } from '../core/community/activeChannelRules';
import { useCommunityStore } from '../core/community/communityStore';
import { loadServerSnapshot } from '../core/community/serverSnapshotOperations';
import { joinServer } from '../core/realtime/connection';
import { useWorkspaceStore } from '../core/workspace/workspaceStore';

/** Which channels to show once a server's channels are loaded; null keeps the current ones. */
export type ChannelChoice = (current: ActiveChannels, channels: readonly Channel[]) => ActiveChannels | null;

export interface OpenServerOptions {
  /** The server's record when the caller holds one (an invite's answer); it replaces the listed one. */
  record?: Server;
  /** Defaults to keeping a still-listed selection, else the first message channel. */
  choose?: ChannelChoice;
}

const community = () => useCommunityStore.getState();
const isListed = (serverId: string) => community().servers.some((server) => server.id === serverId);

/** Lists the server from the caller's record; false when it is neither held nor given. */
function listFromRecord(serverId: string, record: Server | undefined): boolean {
  if (record) {
    if (isListed(serverId)) community().updateServer(record);
    else community().addServer(record);
    return true;
  }
  return isListed(serverId);
}

/** A server joined on another device is not listed yet. */
async function fetchAndList(serverId: string): Promise<void> {
  const fetched = await serverApi.getServer(serverId);
  // Another path (a hub event, a list load) may have added it while the request ran.
  if (!isListed(serverId)) community().addServer(fetched);
}

/** Resolves to the loaded channels; rejects when the server or its snapshot cannot be loaded. */
export async function openServer(
  serverId: string,
  { record, choose = repairAfterServerOpen }: OpenServerOptions = {},
): Promise<Channel[]> {
  // Synchronous unless the server must be fetched, so a caller's next step sees it active.
  if (!listFromRecord(serverId, record)) await fetchAndList(serverId);
  useWorkspaceStore.getState().setActiveWorkspace('server');
  community().setActiveServer(serverId);
  // The hub group follows on its own time; the channels load without waiting for it.
  joinServer(serverId).catch((error: unknown) => console.warn('[navigation] joining the server group failed', error));

  const channels = await loadServerSnapshot(serverId);
  const state = community();
  // The user may have moved on while the snapshot loaded; the channels belong to this server only.
  if (state.activeServerId !== serverId) return channels;
  const chosen = choose(state, channels);
  if (chosen) {
    state.setActiveTextChannel(chosen.activeTextChannelId);
    state.setActiveChannel(chosen.activeChannelId);
  }
  return channels;
}
