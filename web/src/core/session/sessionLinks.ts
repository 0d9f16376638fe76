/**
 * The session's reach into parts that arrive later: the realtime hub and the voice session plug
 * themselves in here, so the session neither imports them nor waits for them to exist.
 *
 *   registerRealtimeControl({ restart: restartSignalR, stop: stopSignalR });
 *   registerVoiceLeave(leaveVoiceChannel);
 *
 * Until something is registered the calls below do nothing.
 */

export interface RealtimeControl {
  /** Restarts the hub connection with the current token. */
  restart(): Promise<void>;
  /** Stops the hub connection. */
  stop(): Promise<void>;
}

let realtime: RealtimeControl | null = null;
let voiceLeave: (() => Promise<void>) | null = null;

/** Returns the unregister function. */
export function registerRealtimeControl(control: RealtimeControl): () => void {
  realtime = control;
  return () => {
    if (realtime === control) realtime = null;
  };
}

/** Returns the unregister function. */
export function registerVoiceLeave(leave: () => Promise<void>): () => void {
  voiceLeave = leave;
  return () => {
    if (voiceLeave === leave) voiceLeave = null;
  };
}

export async function restartRealtime(): Promise<void> {
  await realtime?.restart();
}

export async function stopRealtime(): Promise<void> {
  await realtime?.stop();
}

export async function leaveVoice(): Promise<void> {
  await voiceLeave?.();
}
