import { inviteApi } from '../../core/api/inviteApi';
import { serverApi } from '../../core/api/serverApi';
import { templateApi } from '../../core/api/templateApi';
import type { ServerTemplate } from '../../core/api/types';
import { useCommunityStore } from '../../core/community/communityStore';
import { extractInviteCode } from '../invites';

export const SERVER_NAME_MAX = 100;

/** The built-in templates; none when they cannot be loaded (creating still works without). */
export function loadTemplates(): Promise<ServerTemplate[]> {
  return templateApi.listBuiltIn().catch((error: unknown) => {
    console.warn('[servers] loading templates failed', error);
    return [];
  });
}

/**
 * Creates a server, empty or from a template. The new server is listed, not opened. Rejects only
 * when the server was not made: after a template was applied, a failed reload of the list is
 * not a failed creation (trying again would make a second server), and the next load lists it.
 */
export async function createServer(name: string, templateCode: string | null): Promise<void> {
  const trimmed = name.trim();
  if (!templateCode) {
    useCommunityStore.getState().addServer(await serverApi.create(trimmed));
    return;
  }
  await templateApi.apply(templateCode, trimmed);
  try {
    useCommunityStore.getState().setServers(await serverApi.getAll());
  } catch (error) {
    console.warn('[servers] reloading the server list failed', error);
  }
}

/** Joins by a pasted code or link and lists the joined server. */
export async function joinByInvite(text: string): Promise<void> {
  const server = await inviteApi.join(extractInviteCode(text));
  useCommunityStore.getState().addServer(server);
}
