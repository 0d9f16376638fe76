import { useMemo, useState } from 'react';
import type { ConversationSummary } from '../../core/api/types';
import { sortConversations, useConversationStore } from '../../core/conversations/conversationStore';
import { formatDateTime, toLocaleLower, useTranslation } from '../../core/i18n';
import { useNotificationStore } from '../../core/notifications/notificationStore';
import { useWorkspaceStore } from '../../core/workspace/workspaceStore';
import { badgeText } from '../../ui/badges';
import { Name } from '../../ui/Name';
import { useVoiceStore } from '../../voice/voiceStore';
import { conversationTitle, inboxPreview, matchesInbox, type InboxFilter } from './conversationRules';
import { useSelectedPerson, useSelfId } from './homeState';
import './conversations.css';

const FILTERS: readonly InboxFilter[] = ['all', 'direct', 'group'];

/** The home space's side column: every conversation, newest first, with search and filters. */
export function ConversationInbox() {
  const { t } = useTranslation();
  const selfId = useSelfId();
  const summaries = useConversationStore((s) => s.summaries);
  const selectedId = useWorkspaceStore((s) => s.selectedConversationId);
  const draft = useWorkspaceStore((s) => s.selectedDirectContact);
  const person = useSelectedPerson();
  const occupancy = useVoiceStore((s) => s.conversationParticipants);
  const notifications = useNotificationStore((s) => s.notifications);
  const [query, setQuery] = useState('');
  const [filter, setFilter] = useState<InboxFilter>('all');

  const conversations = useMemo(() => sortConversations(summaries), [summaries]);
  const rows = useMemo(
    () =>
      conversations
        .map((conversation) => ({ conversation, title: conversationTitle(conversation, selfId, t) }))
        .filter(({ conversation, title }) =>
          matchesInbox(conversation, title, filter, query, (text) => toLocaleLower(text)),
        ),
    [conversations, selfId, t, filter, query],
  );
  const unread = useMemo(() => {
    const counts = new Map<string, number>();
    for (const n of notifications) {
      if (!n.isRead && n.conversationId) counts.set(n.conversationId, (counts.get(n.conversationId) ?? 0) + 1);
    }
    return counts;
  }, [notifications]);
  const activeCount = conversations.filter((c) => (occupancy[c.id]?.length ?? 0) > 0).length;

  const select = (conversation: ConversationSummary) =>
    useWorkspaceStore.getState().setSelectedConversationId(conversation.id);

  return (
    <nav className="conversation-inbox side-column-body" aria-label={t('social.inbox.title')}>
      <header className="inbox-header">
        <span className="inbox-kicker">{t('social.inbox.kicker')}</span>
        <h2 className="inbox-title">{t('social.inbox.title')}</h2>
        <p className="inbox-subtitle">
          {conversations.length
            ? t('social.inbox.subtitle', { count: conversations.length, activeCount })
            : t('social.inbox.emptySubtitle')}
        </p>
      </header>
      <input
        className="inbox-search"
        type="search"
        value={query}
        placeholder={t('social.inbox.searchPlaceholder')}
        aria-label={t('social.inbox.searchAria')}
        onChange={(event) => setQuery(event.target.value)}
      />
      <div className="inbox-filters" role="group">
        {FILTERS.map((key) => (
          <button
            key={key}
            type="button"
            className={`inbox-filter${filter === key ? ' is-active' : ''}`}
            aria-pressed={filter === key}
            onClick={() => setFilter(key)}
          >
            {t(`social.inbox.filter.${key}`)}
          </button>
        ))}
      </div>
      <ul className="inbox-list">
        {draft && !selectedId && (
          <li>
            <button type="button" className="inbox-row is-active is-draft">
              <span className="inbox-avatar" aria-hidden="true">
                {initialOf(draft.displayName)}
              </span>
              <span className="inbox-row-body">
                <strong className="inbox-row-title ellipsis">
                  <Name>{draft.displayName}</Name>
                </strong>
                <span className="inbox-row-meta">{t('social.inbox.newDirectMessage')}</span>
                <span className="inbox-row-preview ellipsis">{person?.sharedServerLabel}</span>
              </span>
            </button>
          </li>
        )}
        {rows.map(({ conversation, title }) => {
          const inVoice = occupancy[conversation.id]?.length ?? 0;
          const badge = unread.get(conversation.id) ?? 0;
          const last = conversation.lastMessage;
          return (
            <li key={conversation.id}>
              <button
                type="button"
                className={`inbox-row${conversation.id === selectedId ? ' is-active' : ''}`}
                aria-current={conversation.id === selectedId ? 'true' : undefined}
                data-conversation-id={conversation.id}
                onClick={() => select(conversation)}
              >
                <span className="inbox-avatar" aria-hidden="true">
                  {conversation.type === 'group' ? 'GR' : initialOf(title)}
                </span>
                <span className="inbox-row-body">
                  <span className="inbox-row-top">
                    <strong className="inbox-row-title ellipsis">
                      <Name>{title}</Name>
                    </strong>
                    <time className="inbox-row-time">
                      {formatDateTime(conversation.lastMessageAt ?? conversation.updatedAt)}
                    </time>
                  </span>
                  <span className="inbox-row-meta">
                    {t(conversation.type === 'group' ? 'social.inbox.groupLabel' : 'social.inbox.directLabel')}
                    {inVoice > 0 && (
                      <span className="inbox-chip">{t('social.inbox.inVoiceCount', { count: inVoice })}</span>
                    )}
                    {badge > 0 && (
                      <span className="inbox-badge" aria-label={t('social.inbox.unreadAria', { count: badge })}>
                        {badgeText(badge)}
                      </span>
                    )}
                  </span>
                  <span className="inbox-row-preview ellipsis">
                    {last ? (
                      <>
                        <Name>{last.authorDisplayName}</Name>: {inboxPreview(last.content)}
                      </>
                    ) : (
                      t('social.inbox.noMessages')
                    )}
                  </span>
                </span>
              </button>
            </li>
          );
        })}
      </ul>
      {rows.length === 0 && !(draft && !selectedId) && (
        <div className="inbox-empty">
          <strong>
            {conversations.length ? t('social.inbox.noResultsTitle') : t('social.inbox.noConversationsTitle')}
          </strong>
          <p>{conversations.length ? t('social.inbox.noResultsBody') : t('social.inbox.noConversationsBody')}</p>
        </div>
      )}
    </nav>
  );
}

export const initialOf = (text: string): string => (Array.from(text.trim())[0] ?? '?').toLocaleUpperCase();
