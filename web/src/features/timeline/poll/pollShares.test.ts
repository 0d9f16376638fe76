import type { Poll } from '../../../core/api/types';
import { pollShares } from './pollShares';

const poll = (counts: number[], isClosed = false): Poll => ({
  question: 'q',
  multipleChoice: false,
  isClosed,
  closesAt: null,
  totalVoters: 0,
  options: counts.map((voteCount, i) => ({ id: `o${i}`, label: `o${i}`, voteCount, votedByCurrentUser: false })),
});

describe('poll shares', () => {
  it('rounds each share of all votes and shows 0 when nobody voted', () => {
    expect(pollShares(poll([1, 2])).map((s) => s.percent)).toEqual([33, 67]);
    expect(pollShares(poll([0, 0])).map((s) => s.percent)).toEqual([0, 0]);
  });

  it('marks the most voted options as leading only once the poll is closed', () => {
    expect(pollShares(poll([3, 3, 1])).some((s) => s.leading)).toBe(false);
    expect(pollShares(poll([3, 3, 1], true)).map((s) => s.leading)).toEqual([true, true, false]);
    expect(pollShares(poll([0, 0], true)).some((s) => s.leading)).toBe(false);
  });
});
