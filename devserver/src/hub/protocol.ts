// The SignalR JSON hub protocol: text records ended by the 0x1E record separator.

export const RECORD_SEPARATOR = '\u001e';

export const MessageType = {
  Invocation: 1,
  StreamItem: 2,
  Completion: 3,
  StreamInvocation: 4,
  CancelInvocation: 5,
  Ping: 6,
  Close: 7,
} as const;

export interface InvocationMessage {
  type: 1;
  invocationId?: string;
  target: string;
  arguments: unknown[];
}

export type HubMessage = { type: number; [key: string]: unknown };

/** Splits a frame into its records; a frame may hold several, and never a partial one over WebSockets. */
export function parseRecords(frame: string): unknown[] {
  if (!frame.endsWith(RECORD_SEPARATOR)) throw new Error('Message is incomplete.');
  return frame
    .split(RECORD_SEPARATOR)
    .slice(0, -1)
    .map((record) => JSON.parse(record));
}

export const writeRecord = (message: object): string => JSON.stringify(message) + RECORD_SEPARATOR;

export const invocation = (target: string, args: unknown[]): string =>
  writeRecord({ type: MessageType.Invocation, target, arguments: args });

export const completion = (invocationId: string, outcome: { result?: unknown; error?: string }): string =>
  writeRecord(
    outcome.error !== undefined
      ? { type: MessageType.Completion, invocationId, error: outcome.error }
      : outcome.result === undefined
        ? { type: MessageType.Completion, invocationId }
        : { type: MessageType.Completion, invocationId, result: outcome.result },
  );

export const PING = writeRecord({ type: MessageType.Ping });

export const close = (error?: string, allowReconnect?: boolean): string =>
  writeRecord({ type: MessageType.Close, ...(error ? { error } : {}), ...(allowReconnect ? { allowReconnect } : {}) });

/** Reads the handshake request; only the JSON protocol is spoken, at version 1 or later. */
export function checkHandshake(record: unknown): string | null {
  const request = record as { protocol?: unknown; version?: unknown } | null;
  if (!request || typeof request !== 'object') return 'Handshake request is malformed.';
  if (request.protocol !== 'json') return `The protocol '${String(request.protocol)}' is not supported.`;
  if (typeof request.version !== 'number' || request.version < 1) {
    return `The server does not support version ${String(request.version)} of the 'json' protocol.`;
  }
  return null;
}
