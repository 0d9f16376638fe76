import { createContext, useContext, type ReactNode } from 'react';

/**
 * What the timeline hands to neighbouring features that arrive in their own time (member popout,
 * author menu, report dialog, threads, composer attachments, pins and search docks). Each is
 * optional: without it the control that needs it is simply not offered.
 */
export interface TimelineHooks {
  openMemberPopout?(userId: string, anchor: HTMLElement, source: 'message-author' | 'message-mention'): void;
  openAuthorMenu?(userId: string, position: { x: number; y: number }): void;
  /** The report dialog for a channel's or a conversation's message. */
  reportMessage?(messageId: string, place: { channelId: string } | { conversationId: string }): void;
  startThread?(messageId: string, channelId: string, suggestedName: string): void;
  openThread?(threadId: string): void;
  attachFiles?(channelId: string, files: File[]): void;
  togglePins?(channelId: string): void;
  openSearch?(channelId: string, text: string): void;
  /** Where the composer of this channel goes; the list leaves room for it. */
  renderComposer?(channelId: string): ReactNode;
}

const TimelineHooksContext = createContext<TimelineHooks>({});

export const TimelineHooksProvider = TimelineHooksContext.Provider;
export const useTimelineHooks = (): TimelineHooks => useContext(TimelineHooksContext);
