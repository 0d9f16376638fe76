import { messageEvents } from './messageEvents';
import { notificationEvents } from './notificationEvents';
import { serverEvents } from './serverEvents';
import { socialEvents } from './socialEvents';
import { threadEvents } from './threadEvents';
import type { EventContext, EventTable } from './types';

export type { EventContext, EventHandler, EventTable, HubGroupControl } from './types';

/** The hub events that keep the client's own stores current; events no table lists are ignored. */
export const coreHubEvents: EventTable = {
  ...messageEvents,
  ...socialEvents,
  ...serverEvents,
  ...notificationEvents,
  ...threadEvents,
};

interface EventSource {
  on(event: string, handler: (...args: unknown[]) => void): void;
}

const tables: EventTable[] = [coreHubEvents];
let current: { source: EventSource; context: EventContext; listening: Set<string> } | null = null;

async function dispatch(event: string, payload: unknown, context: EventContext): Promise<void> {
  for (const table of [...tables]) {
    const handler = table[event];
    if (!handler) continue;
    try {
      await handler(payload, context);
    } catch (error) {
      console.warn(`[signalr] ${event} handler failed`, error);
    }
  }
}

function listenForEveryTable(): void {
  if (!current) return;
  const { source, context, listening } = current;
  for (const event of tables.flatMap((table) => Object.keys(table))) {
    if (listening.has(event)) continue;
    listening.add(event);
    source.on(event, (payload: unknown) => void dispatch(event, payload, context));
  }
}

/**
 * Handlers of a layer above the hub (the voice room, navigation). They run after the ones added
 * before them, each awaited in turn. Returns the function that removes them.
 */
export function addHubEvents(table: EventTable): () => void {
  tables.push(table);
  listenForEveryTable();
  return () => {
    const index = tables.indexOf(table);
    if (index >= 0) tables.splice(index, 1);
  };
}

/**
 * Listens on a new connection before it starts. A handler that throws or rejects is logged; it
 * never reaches the connection (which would drop the event loop's other work).
 */
export function registerHubEvents(connection: EventSource, context: EventContext): void {
  current = { source: connection, context, listening: new Set() };
  listenForEveryTable();
}
