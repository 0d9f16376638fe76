import type { Poll } from '../../../core/api/types';

export interface OptionShare {
  id: string;
  label: string;
  voteCount: number;
  votedByCurrentUser: boolean;
  /** Whole percent of all votes cast; 0 when nobody voted. */
  percent: number;
  /** Among the most voted (above 0) of a closed poll. */
  leading: boolean;
}

export function pollShares(poll: Poll): OptionShare[] {
  const total = poll.options.reduce((sum, o) => sum + Math.max(0, o.voteCount || 0), 0);
  const top = Math.max(0, ...poll.options.map((o) => o.voteCount || 0));
  return poll.options.map((o) => ({
    id: o.id,
    label: o.label,
    voteCount: o.voteCount || 0,
    votedByCurrentUser: !!o.votedByCurrentUser,
    percent: total > 0 ? Math.round(((o.voteCount || 0) / total) * 100) : 0,
    leading: poll.isClosed && top > 0 && (o.voteCount || 0) === top,
  }));
}
