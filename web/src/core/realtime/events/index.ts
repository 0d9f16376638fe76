import { messageEvents } from './messageEvents';
import { notificationEvents } from './notificationEvents';
import { serverEvents } from './serverEvents';
import { socialEvents } from './socialEvents';
import { threadEvents } from './threadEvents';
import type { EventContext, EventTable } from './types';
import { voiceEvents } from './voiceEvents';

export type { EventContext, EventHandler, EventTable, HubGroupControl } from './types';

/** Every hub event the client handles; events not listed are ignored. */
export const hubEvents: EventTable = {
  ...messageEvents,
  ...socialEvents,
  ...serverEvents,
  ...notificationEvents,
  ...voiceEvents,
  ...threadEvents,
};

interface EventSource {
  on(event: string, handler: (...args: unknown[]) => void): void;
}

/**
 * Registers every handler on a connection before it starts. A handler that throws or rejects is
 * logged; it never reaches the connection (which would drop the event loop's other work).
 */
export function registerHubEvents(connection: EventSource, context: EventContext, table: EventTable = hubEvents): void {
  for (const [event, handler] of Object.entries(table)) {
    connection.on(event, (payload: unknown) => {
      try {
        const outcome = handler(payload, context);
        if (outcome instanceof Promise) {
          outcome.catch((error: unknown) => console.warn(`[signalr] ${event} handler failed`, error));
        }
      } catch (error) {
        console.warn(`[signalr] ${event} handler failed`, error);
      }
    });
  }
}
