/**
 * Which hub groups the client wants (desired) and which the hub has confirmed (joined), and the
 * reconciliation that moves the second towards the first. There is one channel slot (a thread
 * counts as a channel) and one conversation slot; servers are a set.
 */

export type GroupMethod =
  'JoinServer' | 'LeaveServer' | 'JoinChannel' | 'LeaveChannel' | 'JoinConversation' | 'LeaveConversation';

export interface GroupStep {
  method: GroupMethod;
  id: string;
}

export interface GroupSlots {
  serverIds: ReadonlySet<string>;
  channelId: string | null;
  conversationId: string | null;
}

/** The hub calls that turn `joined` into `desired`, in the order they must run (leaves first). */
export function planReconciliation(desired: GroupSlots, joined: GroupSlots): GroupStep[] {
  const steps: GroupStep[] = [];
  if (joined.channelId !== null && joined.channelId !== desired.channelId) {
    steps.push({ method: 'LeaveChannel', id: joined.channelId });
  }
  if (joined.conversationId !== null && joined.conversationId !== desired.conversationId) {
    steps.push({ method: 'LeaveConversation', id: joined.conversationId });
  }
  for (const id of joined.serverIds) if (!desired.serverIds.has(id)) steps.push({ method: 'LeaveServer', id });
  for (const id of desired.serverIds) if (!joined.serverIds.has(id)) steps.push({ method: 'JoinServer', id });
  if (desired.channelId !== null && joined.channelId !== desired.channelId) {
    steps.push({ method: 'JoinChannel', id: desired.channelId });
  }
  if (desired.conversationId !== null && joined.conversationId !== desired.conversationId) {
    steps.push({ method: 'JoinConversation', id: desired.conversationId });
  }
  return steps;
}

const emptySlots = (): { serverIds: Set<string>; channelId: string | null; conversationId: string | null } => ({
  serverIds: new Set(),
  channelId: null,
  conversationId: null,
});

/** The desired and joined groups of the one hub connection. */
export class GroupBook {
  readonly desired = emptySlots();
  readonly joined = emptySlots();
  /** Bumped whenever the joined record is thrown away, so a run still on the wire stops recording. */
  private epoch = 0;

  get generation(): number {
    return this.epoch;
  }

  /** The hub forgets groups with the transport: after a reconnect, a new connection or a stop. */
  clearJoined(): void {
    this.epoch += 1;
    this.joined.serverIds = new Set();
    this.joined.channelId = null;
    this.joined.conversationId = null;
  }

  clearDesired(): void {
    this.desired.serverIds = new Set();
    this.desired.channelId = null;
    this.desired.conversationId = null;
  }

  /** Records a confirmed hub call. */
  record(step: GroupStep): void {
    const joined = this.joined;
    switch (step.method) {
      case 'JoinServer':
        joined.serverIds = new Set(joined.serverIds).add(step.id);
        break;
      case 'LeaveServer': {
        const rest = new Set(joined.serverIds);
        rest.delete(step.id);
        joined.serverIds = rest;
        break;
      }
      case 'JoinChannel':
        joined.channelId = step.id;
        break;
      case 'LeaveChannel':
        if (joined.channelId === step.id) joined.channelId = null;
        break;
      case 'JoinConversation':
        joined.conversationId = step.id;
        break;
      case 'LeaveConversation':
        if (joined.conversationId === step.id) joined.conversationId = null;
        break;
    }
  }

  plan(): GroupStep[] {
    return planReconciliation(this.desired, this.joined);
  }
}

export interface ReconcilerDeps {
  book: GroupBook;
  /** Whether the connection is up right now; a run does nothing otherwise. */
  isConnected(): boolean;
  /** Invokes one hub method; rejects when the hub refuses or the connection fails. */
  invoke(method: GroupMethod, id: string): Promise<unknown>;
}

/**
 * Runs reconciliations one after another. Overlapping runs could otherwise both act on the same
 * stale joined record (joining a channel the other just left, or recording the wrong one), so each
 * run starts only when the previous one ended and plans from the record as it is then. Callers that
 * arrive while a run is waiting to start share that waiting run. A failing hub call stops its run and
 * rejects it; the group stays not joined and the next run tries again.
 */
export function createGroupReconciler({ book, isConnected, invoke }: ReconcilerDeps): () => Promise<void> {
  let tail: Promise<void> = Promise.resolve();
  let waiting: Promise<void> | null = null;

  const run = async () => {
    if (!isConnected()) return;
    const generation = book.generation;
    for (const step of book.plan()) {
      await invoke(step.method, step.id);
      // The transport was replaced while the call ran: the new one starts from nothing and has its own run.
      if (book.generation !== generation) return;
      book.record(step);
    }
  };

  return () => {
    if (waiting) return waiting;
    const next = tail.then(() => {
      waiting = null;
      return run();
    });
    waiting = next;
    tail = next.catch(() => undefined);
    return next;
  };
}
