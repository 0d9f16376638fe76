import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { ConversationMessage, ConversationSummary } from '../../core/api/types';
import { selectConversationMessages, useConversationStore } from '../../core/conversations/conversationStore';
import { getErrorMessage } from '../../core/http/errorMessage';
import { loadOlderConversationMessages } from '../../core/messages/messageLoadingOperations';
import { formatDateTime, useTranslation } from '../../core/i18n';
import { toast } from '../../core/toasts/toastStore';
import { useWorkspaceStore, type DirectContact } from '../../core/workspace/workspaceStore';
import { conversationApi } from '../../core/api/conversationApi';
import { Avatar } from '../../ui/Avatar';
import { Name } from '../../ui/Name';
import { showConversation } from '../../navigation/socialNavigation';
import { useVoiceStore } from '../../voice/voiceStore';
import { TypingIndicator } from '../composer';
import { LinkPreviewCard } from '../media';
import { ReactionTray, conversationReactionScope } from '../reactions';
import { emptyLookup, MessageContent, useTimelineHooks } from '../timeline';
import {
  joinConversationCall,
  leaveConversationCall,
  ringConversation,
  useCallRows,
  useInCall,
} from './conversationCall';
import { closeConversation, openConversation } from './conversationOperations';
import { headerTitle, inviteCodeOf, otherMember, replyPreview } from './conversationRules';
import { ConversationComposer } from './ConversationComposer';
import { initialOf } from './ConversationInbox';
import { InviteCard } from './InviteCard';
import {
  useContacts,
  useHomeDialogs,
  useSelectedPerson,
  useSelfId,
  useShownConversation,
  useShownConversationId,
} from './homeState';
import './conversations.css';

/** The home space's centre: one conversation, a draft to a person, or the choice to make one. */
export function ConversationCenter() {
  const { t } = useTranslation();
  const shownId = useShownConversationId();
  const draft = useWorkspaceStore((s) => s.selectedDirectContact);

  useEffect(() => {
    if (!shownId) return;
    openConversation(shownId).catch((error: unknown) =>
      toast.error(getErrorMessage(error, 'social.conversationCenter.historyLoadFailed')),
    );
    return () => closeConversation(shownId);
  }, [shownId]);

  if (!shownId && !draft) {
    return (
      <main className="center-panel center-hero" aria-label={t('layout.mainAria')} data-view="conversations">
        <span className="center-hero-kicker">{t('social.conversationCenter.emptyKicker')}</span>
        <h1 className="center-hero-title">{t('social.conversationCenter.emptyTitle')}</h1>
        <p className="center-hero-body">{t('social.conversationCenter.emptyBody')}</p>
        <div className="center-focus-card">
          <span className="center-focus-kicker">{t('social.conversationCenter.readyKicker')}</span>
          <strong>{t('social.conversationCenter.readyTitle')}</strong>
          <p>{t('social.conversationCenter.readyBody')}</p>
        </div>
      </main>
    );
  }
  return <ConversationView key={shownId ?? `draft:${draft?.userId}`} conversationId={shownId} draft={draft} />;
}

function ConversationView({ conversationId, draft }: { conversationId: string | null; draft: DirectContact | null }) {
  const { t } = useTranslation();
  const conversation = useShownConversation();
  const selfId = useSelfId();
  const title = headerTitle(conversation, draft, selfId, t);
  const isGroup = conversation?.type === 'group';
  const other = conversation && !isGroup ? otherMember(conversation, selfId) : null;
  const username = other?.username ?? draft?.username ?? '';
  const placeholder = !conversation
    ? t('social.conversationCenter.composer.new', { username })
    : isGroup
      ? t('social.conversationCenter.composer.group', { title })
      : username
        ? t('social.conversationCenter.composer.direct', { username })
        : t('social.conversationCenter.composer.default');

  return (
    <main
      className="center-panel conversation-center"
      aria-label={t('layout.mainAria')}
      data-view="conversation"
      data-conversation-id={conversationId ?? undefined}
    >
      <ConversationHeader conversation={conversation} draft={draft} title={title} />
      <MessageStream conversationId={conversationId} conversation={conversation} draft={draft} title={title} />
      {conversationId && <TypingIndicator channelId={conversationId} />}
      <ConversationComposer
        conversationId={conversationId}
        draftUserId={conversationId ? null : (draft?.userId ?? null)}
        placeholder={placeholder}
      />
    </main>
  );
}

function ConversationHeader({
  conversation,
  draft,
  title,
}: {
  conversation: ConversationSummary | null;
  draft: DirectContact | null;
  title: string;
}) {
  const { t } = useTranslation();
  const selfId = useSelfId();
  const contacts = useContacts();
  const person = useSelectedPerson();
  const isGroup = conversation?.type === 'group';
  const other = conversation && !isGroup ? otherMember(conversation, selfId) : null;
  const ownsGroup = isGroup && conversation.members.some((m) => m.userId === selfId && m.isOwner);
  const memberIds = new Set(conversation?.members.map((m) => m.userId) ?? []);
  const addable = contacts.filter((c) => !memberIds.has(c.userId));
  const avatarUrl = other?.avatarUrl ?? draft?.avatarUrl ?? null;

  const subtitle = isGroup
    ? t('social.conversationCenter.groupSubtitle', { count: conversation.members.length })
    : conversation && other
      ? t('social.conversationCenter.directSubtitle', { username: other.username })
      : !conversation && draft
        ? t('social.conversationCenter.newSubtitle', { username: draft.username })
        : t('social.conversationCenter.defaultSubtitle');
  const summaryKey = !conversation ? 'new' : isGroup ? 'group' : 'direct';

  const addPeople = () => {
    if (!conversation) return;
    useHomeDialogs.getState().openGroupPicker({
      title: t(
        isGroup
          ? 'social.conversationCenter.modal.groupAddMembersTitle'
          : 'social.conversationCenter.modal.directToGroupTitle',
      ),
      description: t(
        isGroup
          ? 'social.conversationCenter.modal.groupAddMembersDescription'
          : 'social.conversationCenter.modal.directToGroupDescription',
      ),
      confirmLabel: t(
        isGroup
          ? 'social.conversationCenter.modal.groupAddMembersConfirm'
          : 'social.conversationCenter.modal.directToGroupConfirm',
      ),
      candidates: addable,
      initialName: isGroup ? (conversation.name ?? '') : '',
      submit: async (userIds, name) => {
        try {
          const updated = await conversationApi.addMembers(conversation.id, userIds, name || undefined);
          showConversation(updated);
          toast.success(
            t(isGroup ? 'social.conversationCenter.membersAdded' : 'social.conversationCenter.directUpgradedToGroup'),
          );
          return true;
        } catch (error) {
          toast.error(getErrorMessage(error, 'social.addMembersFailed'));
          return false;
        }
      },
    });
  };

  return (
    <header className="conversation-header">
      <div className="conversation-header-main">
        <span className="conversation-avatar" aria-hidden="true">
          {isGroup ? 'GR' : avatarUrl ? <img src={avatarUrl} alt="" /> : initialOf(title)}
        </span>
        <div className="conversation-header-copy">
          <span className="conversation-kicker">
            {t(isGroup ? 'social.conversationCenter.groupKicker' : 'social.conversationCenter.kicker')}
          </span>
          <h1 className="conversation-title ellipsis">
            <Name>{title}</Name>
          </h1>
          <p className="conversation-subtitle">{subtitle}</p>
        </div>
        {conversation && (
          <div className="conversation-actions">
            <CallButtons conversation={conversation} />
            {(!isGroup || ownsGroup) && addable.length > 0 && (
              <button type="button" className="conversation-button" onClick={addPeople}>
                {t('social.actions.addPeople')}
              </button>
            )}
            {ownsGroup && (
              <button
                type="button"
                className="conversation-button"
                onClick={() => useHomeDialogs.getState().openRename(conversation.id)}
              >
                {t('social.actions.renameGroup')}
              </button>
            )}
          </div>
        )}
      </div>
      <div className="conversation-chips">
        {conversation && (
          <span className="conversation-chip">
            {t(isGroup ? 'social.conversationCenter.groupTypeChip' : 'social.conversationCenter.directTypeChip')}
          </span>
        )}
        {conversation && <CallChip conversationId={conversation.id} />}
        {conversation?.lastMessageAt && (
          <span className="conversation-chip">
            {t('social.conversationCenter.lastMessageChip', { value: formatDateTime(conversation.lastMessageAt) })}
          </span>
        )}
      </div>
      <p className="conversation-summary">{t(`social.conversationCenter.summary.${summaryKey}`)}</p>
      <div className="conversation-safety">
        <strong>{t('social.conversationCenter.safeChatLabel')}</strong>
        <span>{t('social.conversationCenter.safeChatBody')}</span>
      </div>
      <div className="conversation-members">
        {conversation
          ? conversation.members.map((m) => (
              <span key={m.userId} className="conversation-pill">
                <Name>{m.displayName}</Name>
                {m.isOwner ? t('social.conversationCenter.ownerSuffix') : ''}
              </span>
            ))
          : person && <span className="conversation-pill">{person.sharedServerLabel}</span>}
      </div>
      {conversation && <CallSummary conversationId={conversation.id} />}
    </header>
  );
}

function CallButtons({ conversation }: { conversation: ConversationSummary }) {
  const { t } = useTranslation();
  const inCall = useInCall(conversation.id);
  const connecting = useVoiceStore((s) => s.connecting);
  const isGroup = conversation.type === 'group';
  return (
    <>
      <button
        type="button"
        className="conversation-button is-primary"
        disabled={connecting}
        onClick={() => void ringConversation(conversation.id, isGroup)}
      >
        {connecting
          ? t('social.actions.connecting')
          : t(isGroup ? 'social.actions.startGroupCall' : 'social.actions.call')}
      </button>
      {inCall ? (
        <button
          type="button"
          className="conversation-button"
          onClick={() => void leaveConversationCall(conversation.id)}
        >
          {t('social.actions.leave')}
        </button>
      ) : (
        <button
          type="button"
          className="conversation-button"
          disabled={connecting}
          onClick={() => void joinConversationCall(conversation.id)}
        >
          {connecting ? t('social.actions.connecting') : t('social.actions.join')}
        </button>
      )}
    </>
  );
}

function CallChip({ conversationId }: { conversationId: string }) {
  const { t } = useTranslation();
  const rows = useCallRows(conversationId);
  if (rows.length === 0) return null;
  return <span className="conversation-chip is-voice">{t('social.inbox.inVoiceCount', { count: rows.length })}</span>;
}

function CallSummary({ conversationId }: { conversationId: string }) {
  const { t } = useTranslation();
  const rows = useCallRows(conversationId);
  return (
    <p className="conversation-call-summary">
      {rows.length === 0
        ? t('social.conversationCenter.noActiveVoice')
        : rows.map((row, index) => (
            <span key={row.userId}>
              {index > 0 && ', '}
              <Name>{row.displayName}</Name>
              {row.isMuted ? t('social.conversationCenter.mutedSuffix') : ''}
            </span>
          ))}
    </p>
  );
}

const NEAR_TOP_PX = 100;

function MessageStream({
  conversationId,
  conversation,
  draft,
  title,
}: {
  conversationId: string | null;
  conversation: ConversationSummary | null;
  draft: DirectContact | null;
  title: string;
}) {
  const { t } = useTranslation();
  const selfId = useSelfId();
  const messages = useConversationStore(selectConversationMessages(conversationId));
  const loading = useConversationStore((s) => (conversationId ? Boolean(s.loading[conversationId]) : false));
  const hasMore = useConversationStore((s) => (conversationId ? Boolean(s.hasMore[conversationId]) : false));
  const listRef = useRef<HTMLDivElement>(null);
  const prepending = useRef<{ height: number; top: number } | null>(null);

  const loadOlder = () => {
    const list = listRef.current;
    if (!conversationId || loading || !hasMore || !list) return;
    prepending.current = { height: list.scrollHeight, top: list.scrollTop };
    loadOlderConversationMessages(conversationId)
      .then((added) => {
        if (!added) prepending.current = null;
      })
      .catch((error: unknown) => {
        prepending.current = null;
        toast.error(getErrorMessage(error, 'social.conversationCenter.olderMessagesLoadFailed'));
      });
  };

  // A new count scrolls to the newest message, except right after older ones were prepended.
  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const kept = prepending.current;
    prepending.current = null;
    if (kept) list.scrollTop = kept.top + (list.scrollHeight - kept.height);
    else list.scrollTop = list.scrollHeight;
  }, [messages.length]);

  const isGroup = conversation?.type === 'group';
  const other = conversation && !isGroup ? otherMember(conversation, selfId) : null;
  const leadLabel = !conversation
    ? draft?.username
      ? `@${draft.username}`
      : t('social.conversationCenter.newLeadLabel')
    : isGroup
      ? t('social.conversationCenter.groupLeadLabel', { count: conversation.members.length })
      : other
        ? `@${other.username}`
        : t('social.conversationCenter.directConversation');
  const leadKey = !conversation ? 'new' : isGroup ? 'group' : 'direct';

  return (
    <div
      className="conversation-stream"
      ref={listRef}
      onScroll={(event) => {
        if (event.currentTarget.scrollTop < NEAR_TOP_PX) loadOlder();
      }}
    >
      {hasMore && (
        <button type="button" className="conversation-load-more" disabled={loading} onClick={loadOlder}>
          {t('social.conversationCenter.loadMore')}
        </button>
      )}
      {!loading && !hasMore && (
        <div className="conversation-lead">
          <span className="conversation-avatar" aria-hidden="true">
            {isGroup ? 'GR' : initialOf(title)}
          </span>
          <strong>
            <Name>{title}</Name>
          </strong>
          <span className="conversation-lead-label">{leadLabel}</span>
          <p>{t(`social.conversationCenter.lead.${leadKey}`)}</p>
        </div>
      )}
      <ol className="conversation-messages">
        {messages.map((message) => (
          <ConversationRow key={message.id} message={message} own={message.authorId === selfId} />
        ))}
      </ol>
    </div>
  );
}

function ConversationRow({ message, own }: { message: ConversationMessage; own: boolean }) {
  const { t } = useTranslation();
  const hooks = useTimelineHooks();
  const [picker, setPicker] = useState<{ anchor: HTMLElement | null } | null>(null);
  const scope = useMemo(
    () => conversationReactionScope(message.conversationId, message.id),
    [message.conversationId, message.id],
  );
  const code = inviteCodeOf(message.content);
  const name = message.authorDisplayName || '?';
  return (
    <li className={`conversation-message${own ? ' is-own' : ''}`} data-message-id={message.id}>
      <Avatar name={name} url={message.authorAvatarUrl} size={36} />
      <div className="conversation-message-body">
        <div className="conversation-message-meta">
          <strong>
            <Name>{name}</Name>
          </strong>
          <time>{formatDateTime(message.createdAt)}</time>
          {message.editedAt && <span className="conversation-edited">{t('social.conversationCenter.edited')}</span>}
          {!own && !message.isDeleted && hooks.reportMessage && (
            <button
              type="button"
              className="conversation-report"
              onClick={() => hooks.reportMessage?.(message.id, { conversationId: message.conversationId })}
            >
              {t('social.conversationCenter.reportMessage')}
            </button>
          )}
        </div>
        <div className="conversation-bubble">
          {message.replyTo && (
            <div className="conversation-reply">
              <Name>{message.replyTo.authorDisplayName}</Name>
              <span>
                {message.replyTo.isDeleted
                  ? t('social.conversationCenter.deletedMessage')
                  : replyPreview(message.replyTo.content ?? '', t)}
              </span>
            </div>
          )}
          {code ? (
            <InviteCard code={code} />
          ) : (
            <MessageContent content={message.content} lookup={emptyLookup} inServer={false} mentions="text" />
          )}
          {message.linkPreview && !code && <LinkPreviewCard preview={message.linkPreview} />}
        </div>
        {!message.isDeleted && (
          <ReactionTray
            reactions={message.reactions ?? []}
            scope={scope}
            mayReact
            mayManage={false}
            picker={picker}
            onPickerChange={setPicker}
          />
        )}
      </div>
    </li>
  );
}
