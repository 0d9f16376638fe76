import type { TypingIndicators } from '../typing';

/** What handlers may call on the hub itself (passed in, so the handlers need not import the connection). */
export interface HubGroupControl {
  leaveChannel(channelId: string): Promise<void>;
  leaveServer(serverId: string): Promise<void>;
}

export interface EventContext {
  hub: HubGroupControl;
  typing: TypingIndicators;
}

/** One hub event's handler; it gets the event's first argument, unchecked. */
export type EventHandler = (payload: unknown, context: EventContext) => void | Promise<void>;

export type EventTable = Record<string, EventHandler>;

/** The payload as a record of unknown fields; anything else reads as an empty record. */
export function fields(payload: unknown): Record<string, unknown> {
  return payload !== null && typeof payload === 'object' && !Array.isArray(payload)
    ? (payload as Record<string, unknown>)
    : {};
}

export function text(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}
