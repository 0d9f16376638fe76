import { createPortal } from 'react-dom';
import { useEffect, useId, useState } from 'react';
import { messageApi } from '../../../core/api/messageApi';
import type { Message } from '../../../core/api/types';
import { getErrorMessage } from '../../../core/http/errorMessage';
import { formatTime, useTranslation } from '../../../core/i18n';
import { Modal } from '../../../ui/Modal';
import type { MentionLookup } from '../content/mentionLabels';
import { MessageContent } from '../content/MessageContent';

interface Revision {
  id: string;
  content: string;
  capturedAt: string;
}

const revisionsFrom = (answer: unknown): Revision[] =>
  (Array.isArray(answer) ? answer : [])
    .filter((r): r is Revision => !!r && typeof r === 'object' && typeof (r as Revision).content === 'string')
    .map((r) => ({ id: String(r.id), content: r.content, capturedAt: String(r.capturedAt ?? '') }));

type Load = { state: 'loading' } | { state: 'failed'; text: string } | { state: 'ready'; revisions: Revision[] };

export function EditHistoryDialog({
  message,
  lookup,
  onClose,
}: {
  message: Message;
  lookup: MentionLookup;
  onClose(): void;
}) {
  const { t, locale } = useTranslation();
  const titleId = useId();
  const [load, setLoad] = useState<Load>({ state: 'loading' });

  useEffect(() => {
    let live = true;
    messageApi
      .getRevisions(message.channelId, message.id)
      .then((answer) => live && setLoad({ state: 'ready', revisions: revisionsFrom(answer) }))
      .catch(
        (error: unknown) =>
          live && setLoad({ state: 'failed', text: getErrorMessage(error, 'chat.revisions.loadFailed') }),
      );
    return () => {
      live = false;
    };
  }, [message.channelId, message.id]);

  // Rows sit in transformed list items; a dialog inside one would be positioned and clipped by it.
  return createPortal(
    <Modal labelledBy={titleId} onDismiss={onClose} className="edit-history">
      <header className="modal-header">
        <span className="modal-kicker">{t('chat.revisions.kicker')}</span>
        <h2 id={titleId} className="modal-title">
          {t('chat.revisions.title')}
        </h2>
        <p className="modal-description">{t('chat.revisions.subtitle')}</p>
      </header>
      <ol className="edit-history-list">
        <li className="edit-history-entry is-current">
          <span className="edit-history-label">{t('chat.revisions.current')}</span>
          <MessageContent content={message.content} lookup={lookup} inServer={false} />
        </li>
        {load.state === 'loading' && <li className="edit-history-note">{t('timeline.history.loading')}</li>}
        {load.state === 'failed' && <li className="edit-history-note is-error">{load.text}</li>}
        {load.state === 'ready' && load.revisions.length === 0 && (
          <li className="edit-history-note">{t('chat.revisions.empty')}</li>
        )}
        {load.state === 'ready' &&
          load.revisions.map((revision) => (
            <li key={revision.id} className="edit-history-entry">
              <time className="edit-history-label" dateTime={revision.capturedAt}>
                {formatTime(revision.capturedAt, locale)}
              </time>
              <MessageContent content={revision.content} lookup={lookup} inServer={false} />
            </li>
          ))}
      </ol>
      <div className="modal-actions">
        <button type="button" className="button button-ghost" onClick={onClose}>
          {t('reactions.details.close')}
        </button>
      </div>
    </Modal>,
    document.body,
  );
}
