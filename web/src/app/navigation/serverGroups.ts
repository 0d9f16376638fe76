/**
 * The hub's list of server groups the client wants to be in. The hub connection plugs its
 * `joinServer` in here when it starts, so opening a server neither imports the hub nor waits
 * for it; without a hub the call does nothing (the first hub start joins the active server).
 */
type JoinServerGroup = (serverId: string) => void;

let joinServerGroup: JoinServerGroup | null = null;

/** Returns the unregister function. */
export function registerServerGroupJoin(join: JoinServerGroup): () => void {
  joinServerGroup = join;
  return () => {
    if (joinServerGroup === join) joinServerGroup = null;
  };
}

export function joinServerGroupIfConnected(serverId: string): void {
  joinServerGroup?.(serverId);
}
