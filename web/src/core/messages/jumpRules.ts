import type { JumpTarget } from '../api/types';

export interface JumpState {
  pendingJumpTarget: JumpTarget | null;
  jumpLoading: boolean;
}

export function isSameJump(a: JumpTarget | null, b: JumpTarget): boolean {
  return (
    a !== null &&
    (a.serverId ?? null) === (b.serverId ?? null) &&
    a.channelId === b.channelId &&
    a.messageId === b.messageId &&
    a.source === b.source
  );
}

/** Queuing the jump that is already loading changes nothing, so it is not restarted. */
export function queueJump(state: JumpState, target: JumpTarget): JumpState {
  if (state.jumpLoading && isSameJump(state.pendingJumpTarget, target)) return state;
  return { pendingJumpTarget: target, jumpLoading: true };
}

/** How long a jumped-to message stays highlighted. */
export const JUMP_HIGHLIGHT_MS = 2600;
