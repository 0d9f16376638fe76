/**
 * Leaves that could not reach the chat service, kept until they can. Entries belong to the user
 * who left: they are sent only while that user is signed in, so a queued leave never acts for
 * someone else and never provokes a sign-out of its own.
 */
import type { VoiceScope } from '../voiceTypes';

export const PENDING_LEAVES_KEY = 'korvath.voice.pendingLeaves';
export const FLUSH_DELAY_MS = 500;

export interface PendingVoiceLeave {
  userId: string;
  scope: VoiceScope;
  roomId: string;
}

/** done: the entry is settled (sent, or refused for good); keep: try again later. */
export type LeaveOutcome = 'done' | 'keep';

export interface PendingLeaveEnvironment {
  storage(): Storage | null;
  /** The signed-in user holding a token, or null. */
  signedInUserId(): string | null;
  isOnline(): boolean;
  /** The room the user is in (or joining) now; a leave for it is stale. */
  activeRoom(): { scope: VoiceScope; roomId: string } | null;
  send(leave: PendingVoiceLeave): Promise<LeaveOutcome>;
  setTimer(run: () => void, ms: number): unknown;
}

const isScope = (value: unknown): value is VoiceScope => value === 'channel' || value === 'conversation';
const isText = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';
const same = (a: PendingVoiceLeave, b: PendingVoiceLeave) =>
  a.userId === b.userId && a.scope === b.scope && a.roomId === b.roomId;

export class PendingLeaveQueue {
  private flushing = false;
  private flushWanted = false;
  private timerPending = false;

  constructor(private readonly env: PendingLeaveEnvironment) {}

  read(): PendingVoiceLeave[] {
    try {
      const raw = this.env.storage()?.getItem(PENDING_LEAVES_KEY);
      if (!raw) return [];
      const parsed: unknown = JSON.parse(raw);
      if (!Array.isArray(parsed)) return [];
      return parsed.flatMap((entry: unknown) => {
        if (entry === null || typeof entry !== 'object') return [];
        const { userId, scope, roomId } = entry as Record<string, unknown>;
        return isText(userId) && isScope(scope) && isText(roomId) ? [{ userId, scope, roomId }] : [];
      });
    } catch {
      return [];
    }
  }

  private write(entries: PendingVoiceLeave[]): void {
    try {
      const storage = this.env.storage();
      if (entries.length === 0) storage?.removeItem(PENDING_LEAVES_KEY);
      else storage?.setItem(PENDING_LEAVES_KEY, JSON.stringify(entries));
    } catch (error) {
      console.warn('[voice] pending leaves could not be stored', error);
    }
  }

  /** Queues a leave (moving an older one for the same room to the end) and schedules a flush. */
  enqueue(leave: PendingVoiceLeave): void {
    this.write([...this.read().filter((entry) => !same(entry, leave)), leave]);
    this.schedule();
  }

  /** Drops a queued leave for a room the user is joining again: sent later, it would end the new visit. */
  forget(leave: PendingVoiceLeave): void {
    const entries = this.read();
    const kept = entries.filter((entry) => !same(entry, leave));
    if (kept.length !== entries.length) this.write(kept);
  }

  schedule(): void {
    if (!this.env.isOnline() || this.timerPending) return;
    this.timerPending = true;
    this.env.setTimer(() => {
      this.timerPending = false;
      void this.flush();
    }, FLUSH_DELAY_MS);
  }

  /** Sends the signed-in user's leaves oldest first; stops at the first one to keep. */
  async flush(): Promise<void> {
    if (!this.env.isOnline()) return;
    if (this.flushing) {
      this.flushWanted = true;
      return;
    }
    this.flushing = true;
    try {
      const userId = this.env.signedInUserId();
      if (!userId) return;
      for (const entry of this.read().filter((e) => e.userId === userId)) {
        // The signed-in user may change while a leave is on its way.
        if (this.env.signedInUserId() !== userId) return;
        const active = this.env.activeRoom();
        const stale = active !== null && active.scope === entry.scope && active.roomId === entry.roomId;
        const outcome = stale ? 'done' : await this.settle(entry);
        if (outcome === 'keep') return;
        this.write(this.read().filter((e) => !same(e, entry)));
      }
    } finally {
      this.flushing = false;
      if (this.flushWanted) {
        this.flushWanted = false;
        this.schedule();
      }
    }
  }

  private async settle(entry: PendingVoiceLeave): Promise<LeaveOutcome> {
    try {
      return await this.env.send(entry);
    } catch {
      return 'keep';
    }
  }
}

/**
 * How a leave call ended: refusals the service will never accept settle it; a lost session
 * (401 even after a refresh), time-outs, rate limits, server errors and no answer keep it.
 */
export function leaveOutcome(status: number | undefined): LeaveOutcome {
  if (status === undefined) return 'keep';
  if (status >= 200 && status < 300) return 'done';
  if (status === 401 || status === 408 || status === 429) return 'keep';
  if (status >= 400 && status < 500) return 'done';
  return 'keep';
}
