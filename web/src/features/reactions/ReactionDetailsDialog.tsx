import { createPortal } from 'react-dom';
import { useCallback, useEffect, useId, useState } from 'react';
import type { Reaction, ReactionUser } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { useTranslation } from '../../core/i18n';
import { toast } from '../../core/toasts/toastStore';
import { Modal } from '../../ui/Modal';
import { ReactionEmoji } from './ReactionEmoji';
import { emojiRefOf, pickedFromReaction, reactionName, type ReactionScope } from './reactionScope';
import { Name } from '../../ui/Name';

interface ReactionDetailsDialogProps {
  /** The entry as it is now in the store; null once it is gone. */
  reaction: Reaction | null;
  scope: ReactionScope;
  mayManage: boolean;
  onClose(): void;
}

type Load = { state: 'loading' } | { state: 'failed'; text: string } | { state: 'ready'; users: ReactionUser[] };

export function ReactionDetailsDialog({ reaction, scope, mayManage, onClose }: ReactionDetailsDialogProps) {
  const { t } = useTranslation();
  const titleId = useId();
  const [load, setLoad] = useState<Load>({ state: 'loading' });
  const [busy, setBusy] = useState(false);
  const name = reaction ? reactionName(reaction, t('reactions.details.emojiFallback')) : null;
  const refKey = reaction ? `${reaction.kind}:${reaction.key}` : null;

  const reload = useCallback(async () => {
    if (!reaction) return;
    setLoad({ state: 'loading' });
    try {
      const answer = await scope.details(emojiRefOf(reaction));
      setLoad({ state: 'ready', users: (answer.reactions ?? []).flatMap((entry) => entry.users ?? []) });
    } catch (error) {
      setLoad({ state: 'failed', text: getErrorMessage(error, 'chat.reactionUsersLoadFailed') });
    }
    // The entry's identity decides what to load; its count changing does not.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [refKey, scope]);

  useEffect(() => {
    void reload();
  }, [reload]);

  const run = async (action: () => Promise<void>, failureKey: string, after: 'reload' | 'close') => {
    setBusy(true);
    try {
      await action();
      if (after === 'close') onClose();
      else await reload();
    } catch (error) {
      toast.error(getErrorMessage(error, failureKey));
    } finally {
      setBusy(false);
    }
  };

  const removeMine = () =>
    reaction && run(() => scope.react(pickedFromReaction(reaction), 'remove'), 'chat.reactionApplyFailed', 'reload');
  const clearAll = () => run(scope.clearAll, 'chat.reactionsClearFailed', 'close');
  const removeUser = (user: ReactionUser) =>
    reaction &&
    scope.removeUser &&
    run(() => scope.removeUser!(user.userId, emojiRefOf(reaction)), 'chat.reactionRemoveFailed', 'reload');

  // Rows sit in transformed list items; a dialog inside one would be positioned and clipped by it.
  return createPortal(
    <Modal labelledBy={titleId} onDismiss={onClose} busy={busy} className="reaction-details">
      <header className="modal-header reaction-details-header">
        <h2 id={titleId} className="modal-title">
          {name ?? t('reactions.details.fallbackTitle')}
        </h2>
        <p className="modal-description">
          {reaction ? t('chat.reaction.count', { count: reaction.count }) : t('reactions.details.fallbackSubtitle')}
        </p>
      </header>
      {reaction && (
        <div className="reaction-details-summary">
          <span className="reaction-details-emoji">
            <ReactionEmoji reaction={reaction} />
          </span>
          <span>
            <strong>{name}</strong>
            <span className="reaction-details-total">{t('reactions.details.summary', { count: reaction.count })}</span>
          </span>
          <span className="reaction-details-actions">
            {reaction.reactedByCurrentUser && (
              <button type="button" className="button button-ghost" onClick={removeMine} disabled={busy}>
                {t('chat.reaction.removeOwn')}
              </button>
            )}
            {mayManage && (
              <button type="button" className="button timeline-button-danger" onClick={clearAll} disabled={busy}>
                {t('chat.reaction.clearAll')}
              </button>
            )}
          </span>
        </div>
      )}
      <section className="reaction-details-people" aria-busy={load.state === 'loading'}>
        <h3>{t('chat.reaction.usersTitle')}</h3>
        {load.state === 'loading' && <p className="reaction-details-note">{t('chat.reaction.usersLoading')}</p>}
        {load.state === 'failed' && <p className="reaction-details-note is-error">{load.text}</p>}
        {load.state === 'ready' && load.users.length === 0 && (
          <p className="reaction-details-note">{t('chat.reaction.usersEmpty')}</p>
        )}
        {load.state === 'ready' && load.users.length > 0 && (
          <ul className="reaction-details-list">
            {load.users.map((user) => (
              <li key={user.userId} className="reaction-details-row">
                <span className="timeline-avatar timeline-avatar-sm" aria-hidden="true">
                  {user.avatarUrl ? (
                    <img src={user.avatarUrl} alt="" referrerPolicy="no-referrer" />
                  ) : (
                    (user.displayName || user.username || '?').charAt(0).toUpperCase()
                  )}
                </span>
                <span className="reaction-details-person">
                  <strong>
                    <Name>{user.displayName}</Name>
                  </strong>
                  <span>
                    @<Name>{user.username}</Name>
                  </span>
                </span>
                {user.isCurrentUser
                  ? reaction?.reactedByCurrentUser && (
                      <button type="button" className="button button-ghost" onClick={removeMine} disabled={busy}>
                        {t('chat.reaction.remove')}
                      </button>
                    )
                  : mayManage &&
                    scope.removeUser && (
                      <button
                        type="button"
                        className="button button-ghost"
                        onClick={() => removeUser(user)}
                        disabled={busy}
                      >
                        {t('chat.reaction.remove')}
                      </button>
                    )}
              </li>
            ))}
          </ul>
        )}
      </section>
      <div className="modal-actions">
        <button type="button" className="button button-ghost" onClick={onClose} disabled={busy}>
          {t('reactions.details.close')}
        </button>
      </div>
    </Modal>,
    document.body,
  );
}
