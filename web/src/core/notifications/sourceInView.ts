import type { Workspace } from '../workspace/workspaceStore';

export interface ViewedSources {
  workspace: Workspace;
  /** The active channel stays set in the home space, where it is not on screen. */
  activeChannelId: string | null;
  /** The conversation the centre shows; null once it is closed. */
  shownConversationId: string | null;
}

/** Whether a notification's source is on screen, so it may be consumed as it arrives. */
export function notificationSourceInView(
  view: ViewedSources,
  source: { channelId: string | null; conversationId: string | null },
): boolean {
  if (source.conversationId !== null) {
    return view.workspace === 'friends' && source.conversationId === view.shownConversationId;
  }
  return view.workspace === 'server' && source.channelId !== null && source.channelId === view.activeChannelId;
}
