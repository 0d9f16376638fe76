import { useEffect, useState } from 'react';
import { friendsApi } from '../../core/api/friendsApi';
import type { FriendRequest, FriendSearchResult } from '../../core/api/types';
import { refreshFriendsOverview } from '../../core/friends/friendsOperations';
import { useFriendsStore } from '../../core/friends/friendsStore';
import { getErrorMessage } from '../../core/http/errorMessage';
import { formatDateTime, useTranslation } from '../../core/i18n';
import { presenceLook } from '../../core/presence/presenceRules';
import { toast } from '../../core/toasts/toastStore';
import { Avatar } from '../../ui/Avatar';
import { initials } from '../../ui/badges';
import { Name } from '../../ui/Name';
import { createGroup, openDirectMessage } from '../../navigation/socialNavigation';
import { appFriendSearch, SEARCH_MIN_CHARS, type FriendSearch } from './conversationOperations';
import { useContacts, useHomeDialogs, useSelectedPerson } from './homeState';
import './conversations.css';

type ActionKey = string;

interface FriendAction {
  call(): Promise<void>;
  success: { kind: 'success' | 'info'; key: string };
  failureKey: string;
  rerunSearch: boolean;
  afterwards?(): void;
}

/** The home space's right panel: new group, safety notes, user search, requests, the selected person. */
export function ConversationPanel() {
  const { t } = useTranslation();
  const contacts = useContacts();
  const person = useSelectedPerson();
  const query = useFriendsStore((s) => s.searchQuery);
  const results = useFriendsStore((s) => s.searchResults);
  const searching = useFriendsStore((s) => s.searchLoading);
  const incoming = useFriendsStore((s) => s.incomingRequests);
  const outgoing = useFriendsStore((s) => s.outgoingRequests);
  const [search] = useState<FriendSearch>(appFriendSearch);
  const [running, setRunning] = useState<ActionKey | null>(null);

  useEffect(() => () => search.dispose(), [search]);

  /** One action at a time; the overview is refreshed whatever the outcome of the search rerun. */
  const run = async (key: ActionKey, action: FriendAction) => {
    if (running) return;
    setRunning(key);
    try {
      await action.call();
    } catch (error) {
      toast.error(getErrorMessage(error, action.failureKey));
      setRunning(null);
      return;
    }
    await refreshFriendsOverview();
    if (action.rerunSearch) search.rerun();
    (action.success.kind === 'success' ? toast.success : toast.info)(t(action.success.key));
    action.afterwards?.();
    setRunning(null);
  };

  const sendRequest = (userId: string) =>
    run(`send:${userId}`, {
      call: () => friendsApi.sendRequest(userId),
      success: { kind: 'success', key: 'social.toast.friendRequestSent' },
      failureKey: 'social.friendRequestSendFailed',
      rerunSearch: true,
    });
  const accept = (
    friendshipId: string,
    user: { userId: string; username: string; displayName: string; avatarUrl: string | null },
  ) =>
    run(`accept:${friendshipId}`, {
      call: () => friendsApi.acceptRequest(friendshipId),
      success: { kind: 'success', key: 'social.toast.friendRequestAccepted' },
      failureKey: 'social.friendRequestAcceptFailed',
      rerunSearch: true,
      afterwards: () => openDirectMessage(user),
    });
  const reject = (friendshipId: string) =>
    run(`reject:${friendshipId}`, {
      call: () => friendsApi.rejectRequest(friendshipId),
      success: { kind: 'info', key: 'social.toast.friendRequestRejected' },
      failureKey: 'social.friendRequestRejectFailed',
      rerunSearch: true,
    });
  const withdraw = (friendshipId: string) =>
    run(`withdraw:${friendshipId}`, {
      call: () => friendsApi.cancelRequest(friendshipId),
      success: { kind: 'info', key: 'social.toast.friendRequestCancelled' },
      failureKey: 'social.friendRequestCancelFailed',
      rerunSearch: true,
    });
  const removeFriend = (userId: string) =>
    run(`remove:${userId}`, {
      call: () => friendsApi.removeFriend(userId),
      success: { kind: 'info', key: 'social.toast.friendRemoved' },
      failureKey: 'social.friendRemoveFailed',
      rerunSearch: false,
    });

  const busyLabel = (key: ActionKey, idle: string, busy: string) => t(running === key ? busy : idle);

  const resultActions = (result: FriendSearchResult) => {
    switch (result.relationshipState) {
      case 'friends': {
        const directConversationId = contacts.find((c) => c.userId === result.userId)?.directConversationId ?? null;
        return (
          <button
            type="button"
            className="panel-button"
            onClick={() => openDirectMessage({ ...result, directConversationId })}
          >
            {t(directConversationId ? 'social.actions.open' : 'social.actions.startMessage')}
          </button>
        );
      }
      case 'blocked':
        return <span className="panel-chip">{t('social.state.blocked')}</span>;
      case 'none':
      case 'rejected':
        return (
          <button
            type="button"
            className="panel-button is-primary"
            disabled={running !== null}
            onClick={() => void sendRequest(result.userId)}
          >
            {busyLabel(`send:${result.userId}`, 'social.actions.sendRequest', 'social.actions.sendingRequest')}
          </button>
        );
      case 'incoming':
        return result.friendshipId ? (
          <>
            <button
              type="button"
              className="panel-button is-primary"
              disabled={running !== null}
              onClick={() => void accept(result.friendshipId!, result)}
            >
              {busyLabel(`accept:${result.friendshipId}`, 'social.actions.accept', 'social.actions.accepting')}
            </button>
            <button
              type="button"
              className="panel-button"
              disabled={running !== null}
              onClick={() => void reject(result.friendshipId!)}
            >
              {busyLabel(`reject:${result.friendshipId}`, 'social.actions.reject', 'social.actions.rejecting')}
            </button>
          </>
        ) : null;
      case 'outgoing':
        return result.friendshipId ? (
          <button
            type="button"
            className="panel-button"
            disabled={running !== null}
            onClick={() => void withdraw(result.friendshipId!)}
          >
            {busyLabel(`withdraw:${result.friendshipId}`, 'social.actions.cancelRequest', 'social.actions.cancelling')}
          </button>
        ) : null;
      default:
        return null;
    }
  };

  const openCreateGroup = () =>
    useHomeDialogs.getState().openGroupPicker({
      title: t('social.groupPicker.createTitle'),
      description: t('social.groupPicker.createDescription'),
      confirmLabel: t('social.actions.createGroup'),
      candidates: contacts,
      submit: createGroup,
    });

  const trimmed = query.trim();

  return (
    <aside className="members-panel conversation-panel" aria-label={t('social.conversationPanel.title')}>
      <header className="panel-header">
        <span className="panel-kicker">{t('social.conversationPanel.kicker')}</span>
        <h2 className="panel-title">{t('social.conversationPanel.title')}</h2>
        <p className="panel-subtitle">{t('social.conversationPanel.subtitle')}</p>
      </header>

      <section className="panel-section">
        <span className="panel-kicker">{t('social.conversationPanel.quickActionKicker')}</span>
        <h3>{t('social.conversationPanel.newGroupTitle')}</h3>
        <button type="button" className="panel-button is-primary" onClick={openCreateGroup}>
          {t('social.actions.createGroup')}
        </button>
        <p className="panel-note">{t('social.conversationPanel.newGroupBody')}</p>
      </section>

      <section className="panel-section">
        <span className="panel-kicker">{t('social.conversationPanel.safetyKicker')}</span>
        <h3>{t('social.conversationPanel.safetyTitle')}</h3>
        <p className="panel-note">
          <strong>{t('social.conversationPanel.safetyPrivacyLabel')}</strong>{' '}
          {t('social.conversationPanel.safetyPrivacyBody')}
        </p>
        <p className="panel-note">
          <strong>{t('social.conversationPanel.safetyModerationLabel')}</strong>{' '}
          {t('social.conversationPanel.safetyModerationBody')}
        </p>
      </section>

      <section className="panel-section">
        <span className="panel-kicker">{t('social.conversationPanel.findUserKicker')}</span>
        <h3>{t('social.conversationPanel.findUserTitle')}</h3>
        <input
          className="panel-search"
          type="search"
          value={query}
          placeholder={t('social.search.placeholder')}
          aria-label={t('social.search.aria')}
          onChange={(event) => {
            useFriendsStore.getState().setSearchQuery(event.target.value);
            search.update(event.target.value);
          }}
        />
        {trimmed.length < SEARCH_MIN_CHARS ? (
          <p className="panel-note">{t('social.search.minChars')}</p>
        ) : searching ? (
          <p className="panel-note">{t('social.search.loading')}</p>
        ) : results.length === 0 ? (
          <p className="panel-note">{t('social.search.noResults')}</p>
        ) : (
          <ul className="panel-list">
            {results.map((result) => (
              <li key={result.userId} className="panel-person" data-user-id={result.userId}>
                <PersonLine person={result} />
                <div className="panel-actions">{resultActions(result)}</div>
              </li>
            ))}
          </ul>
        )}
      </section>

      {incoming.length > 0 && (
        <section className="panel-section">
          <span className="panel-kicker">{t('social.conversationPanel.incomingKicker')}</span>
          <h3>{t('social.conversationPanel.incomingCount', { count: incoming.length })}</h3>
          <ul className="panel-list">
            {incoming.map((request) => (
              <li key={request.friendshipId} className="panel-person">
                <PersonLine person={request.user} since={request} />
                <div className="panel-actions">
                  <button
                    type="button"
                    className="panel-button is-primary"
                    disabled={running !== null}
                    onClick={() => void accept(request.friendshipId, request.user)}
                  >
                    {busyLabel(`accept:${request.friendshipId}`, 'social.actions.accept', 'social.actions.accepting')}
                  </button>
                  <button
                    type="button"
                    className="panel-button"
                    disabled={running !== null}
                    onClick={() => void reject(request.friendshipId)}
                  >
                    {busyLabel(`reject:${request.friendshipId}`, 'social.actions.reject', 'social.actions.rejecting')}
                  </button>
                </div>
              </li>
            ))}
          </ul>
        </section>
      )}

      {outgoing.length > 0 && (
        <section className="panel-section">
          <span className="panel-kicker">{t('social.conversationPanel.outgoingKicker')}</span>
          <h3>{t('social.conversationPanel.outgoingCount', { count: outgoing.length })}</h3>
          <ul className="panel-list">
            {outgoing.map((request) => (
              <li key={request.friendshipId} className="panel-person">
                <PersonLine person={request.user} since={request} />
                <div className="panel-actions">
                  <span className="panel-chip">{t('social.state.pending')}</span>
                  <button
                    type="button"
                    className="panel-button"
                    disabled={running !== null}
                    onClick={() => void withdraw(request.friendshipId)}
                  >
                    {busyLabel(
                      `withdraw:${request.friendshipId}`,
                      'social.actions.cancelRequest',
                      'social.actions.cancelling',
                    )}
                  </button>
                </div>
              </li>
            ))}
          </ul>
        </section>
      )}

      {person && (
        <section className="panel-section">
          <span className="panel-kicker">{t('social.conversationPanel.selectedKicker')}</span>
          <h3>{t('social.conversationPanel.sharedServersTitle')}</h3>
          <PersonLine person={person} />
          {person.isFriend && (
            <button
              type="button"
              className="panel-button"
              disabled={running !== null}
              onClick={() => void removeFriend(person.userId)}
            >
              {busyLabel(`remove:${person.userId}`, 'social.actions.removeFriend', 'social.actions.removingFriend')}
            </button>
          )}
          {person.sharedServers.length ? (
            <ul className="panel-list">
              {person.sharedServers.map((server) => (
                <li key={server.id} className="panel-server">
                  <span className="panel-server-icon" aria-hidden="true">
                    {server.iconUrl ? <img src={server.iconUrl} alt="" /> : initials(server.name)}
                  </span>
                  <Name>{server.name}</Name>
                  <span className="panel-note">
                    {t('social.conversationPanel.sharedServerMembers', { count: server.memberCount })}
                  </span>
                </li>
              ))}
            </ul>
          ) : (
            <p className="panel-note">
              {t(
                person.isFriend
                  ? 'social.conversationPanel.noSharedServerFriend'
                  : 'social.conversationPanel.noSharedServerUser',
              )}
            </p>
          )}
        </section>
      )}
    </aside>
  );
}

function PersonLine({
  person,
  since,
}: {
  person: { displayName: string; username: string; avatarUrl: string | null; status?: string };
  since?: Pick<FriendRequest, 'createdAt'>;
}) {
  const { t } = useTranslation();
  const look = presenceLook(person.status);
  return (
    <div className="panel-person-line">
      <Avatar name={person.displayName} url={person.avatarUrl} size={32} />
      <span className="panel-person-copy">
        <strong className="ellipsis">
          <Name>{person.displayName}</Name>
        </strong>
        <span className="panel-note">@{person.username}</span>
        <span className="panel-note" style={{ color: look.colour }}>
          {t(look.labelKey)}
          {since ? ` / ${formatDateTime(since.createdAt)}` : ''}
        </span>
      </span>
    </div>
  );
}
