import { useState } from 'react';
import type { Message, Poll } from '../../../core/api/types';
import { formatDateTime, formatNumber, useTranslation } from '../../../core/i18n';
import { castVote } from '../messageActions';
import { pollShares } from './pollShares';

/** A poll with one button per option; the new counts arrive through the hub. */
export function PollView({ message, poll }: { message: Message; poll: Poll }) {
  const { t, locale } = useTranslation();
  const [voting, setVoting] = useState(false);
  const shares = pollShares(poll);
  const status = poll.isClosed
    ? t('chat.poll.closed')
    : poll.closesAt
      ? t('chat.poll.closesAt', { date: formatDateTime(poll.closesAt, locale) })
      : null;

  const vote = async (optionId: string) => {
    if (poll.isClosed || voting) return;
    setVoting(true);
    try {
      await castVote(message, optionId);
    } finally {
      setVoting(false);
    }
  };

  return (
    <section className="poll" aria-label={poll.question}>
      <header className="poll-header">
        <strong className="poll-question">{poll.question}</strong>
        <span className="poll-meta">
          {t(poll.multipleChoice ? 'chat.poll.multipleChoice' : 'chat.poll.singleChoice')}
          {status && ` · ${status}`}
        </span>
      </header>
      <div className="poll-options">
        {shares.map((share) => (
          <button
            key={share.id}
            type="button"
            className={`poll-option${share.votedByCurrentUser ? ' is-voted' : ''}${share.leading ? ' is-leading' : ''}`}
            disabled={poll.isClosed || voting}
            aria-pressed={share.votedByCurrentUser}
            onClick={() => void vote(share.id)}
          >
            <span className="poll-option-fill" style={{ width: `${share.percent}%` }} aria-hidden="true" />
            <span className="poll-option-label">
              {share.votedByCurrentUser && <span aria-hidden="true">✓ </span>}
              {share.label}
            </span>
            <span className="poll-option-count">
              {formatNumber(share.voteCount, {}, locale)} · {share.percent}%
            </span>
          </button>
        ))}
      </div>
      <footer className="poll-footer">{t('chat.poll.totalVoters', { count: poll.totalVoters ?? 0 })}</footer>
    </section>
  );
}
