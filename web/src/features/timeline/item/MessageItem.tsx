import { memo, useCallback, useMemo, useRef, useState } from 'react';
import type { Message, Thread } from '../../../core/api/types';
import { formatDateTime, formatTime, useTranslation } from '../../../core/i18n';
import { useChannelMessageStore } from '../../../core/messages/channelMessageStore';
import { ReactionTray, channelReactionScope } from '../../reactions';
import { decodeMentions, replyPreviewText } from '../content/tokenize';
import type { MentionLookup } from '../content/mentionLabels';
import { MessageContent } from '../content/MessageContent';
import { ForwardDialog } from '../dialogs/ForwardDialog';
import { EditHistoryDialog } from '../dialogs/EditHistoryDialog';
import { isToday } from '../list/listRows';
import { Attachments, LinkPreviewView } from '../../media';
import { PollView } from '../poll/PollView';
import { useTimelineHooks } from '../timelineHooks';
import { HoverBar } from './HoverBar';
import { MessageEditor } from './MessageEditor';
import { Name, NamedSentence } from '../../../ui/Name';

export interface MessageRights {
  mayManageMessages: boolean;
  mayReact: boolean;
  mayManageReactions: boolean;
}

export interface MessageItemProps {
  message: Message;
  showsHeader: boolean;
  highlighted: boolean;
  unreadRecent: boolean;
  rights: MessageRights;
  serverId: string | null;
  ownUserId: string | null;
  lookup: MentionLookup;
  thread: Thread | null;
  onPinChanged?(): void;
}

/** Hour and minute today; the date as well for any other day. */
function stamp(iso: string, locale: 'en' | 'tr'): string {
  return isToday(iso) ? formatTime(iso, locale) : formatDateTime(iso, locale);
}

export const MessageItem = memo(function MessageItem(props: MessageItemProps) {
  const { message, showsHeader, highlighted, unreadRecent, rights, serverId, ownUserId, lookup, thread, onPinChanged } =
    props;
  const { t, locale } = useTranslation();
  const hooks = useTimelineHooks();
  const [editing, setEditing] = useState(false);
  const [forwarding, setForwarding] = useState(false);
  const [historyOpen, setHistoryOpen] = useState(false);
  const [picker, setPicker] = useState<{ anchor: HTMLElement | null } | null>(null);
  const reactAnchor = useRef<HTMLButtonElement>(null);
  const isOwn = ownUserId !== null && message.authorId === ownUserId;
  const scope = useMemo(
    () => channelReactionScope(message.channelId, message.id, serverId),
    [message.channelId, message.id, serverId],
  );
  const name = message.botDisplayName || message.authorDisplayName || message.authorUsername || '?';
  const avatarUrl = message.botAvatarUrl || message.authorAvatarUrl;
  const preview = message.linkPreview;
  const trimmed = message.content.trim();
  const showContent = trimmed !== '' && trimmed !== (preview?.url ?? null);
  const mayReact = rights.mayReact && !message.isDeleted;
  const showTray = !message.isDeleted && (rights.mayReact || message.reactions.some((r) => r.count > 0));
  const closeEditor = useCallback(() => setEditing(false), []);

  const openAuthor = (event: React.MouseEvent<HTMLElement>) => {
    if (serverId) hooks.openMemberPopout?.(message.authorId, event.currentTarget, 'message-author');
  };
  const authorMenu = (event: React.MouseEvent<HTMLElement>) => {
    if (!hooks.openAuthorMenu) return;
    event.preventDefault();
    hooks.openAuthorMenu(message.authorId, { x: event.clientX, y: event.clientY });
  };

  const classes = [
    'message-row',
    showsHeader ? 'has-header' : 'is-continuation',
    isOwn && 'is-own',
    highlighted && 'is-highlighted',
    unreadRecent && 'is-unread',
    message.isDeleted && 'is-deleted',
    editing && 'is-editing',
    picker && 'is-active',
  ]
    .filter(Boolean)
    .join(' ');

  return (
    <article className={classes} data-message-id={message.id} aria-label={name}>
      <div className="message-side">
        {showsHeader ? (
          <button
            type="button"
            className="timeline-avatar message-avatar"
            onClick={openAuthor}
            onContextMenu={authorMenu}
            tabIndex={-1}
            aria-hidden="true"
          >
            {avatarUrl ? <img src={avatarUrl} alt="" referrerPolicy="no-referrer" /> : name.charAt(0).toUpperCase()}
          </button>
        ) : (
          <time
            className="message-compact-time"
            dateTime={message.createdAt}
            title={formatDateTime(message.createdAt, locale)}
          >
            {formatTime(message.createdAt, locale)}
          </time>
        )}
      </div>
      <div className="message-body">
        {showsHeader && (
          <header className="message-header">
            <button type="button" className="message-author" onClick={openAuthor} onContextMenu={authorMenu}>
              <Name>{name}</Name>
            </button>
            <time
              className="message-time"
              dateTime={message.createdAt}
              title={formatDateTime(message.createdAt, locale)}
            >
              {stamp(message.createdAt, locale)}
            </time>
          </header>
        )}
        {message.pinnedAt && <span className="message-badge">{t('chat.pinnedBadge')}</span>}
        {message.replyTo && <ReplyLine reply={message.replyTo} channelId={message.channelId} lookup={lookup} />}
        {message.forwardedFrom && (
          <p className="message-forwarded">
            <NamedSentence
              names={{ channel: message.forwardedFrom.channelName, author: message.forwardedFrom.authorDisplayName }}
              sentence={(names) => t('chat.forward.banner', names)}
            />
          </p>
        )}
        {editing ? (
          <MessageEditor
            message={message}
            lookup={lookup}
            serverId={serverId}
            ownUserId={ownUserId}
            onClose={closeEditor}
          />
        ) : message.isDeleted ? (
          <p className="message-removed">{t('timeline.message.removed')}</p>
        ) : (
          <>
            {showContent && (
              <div className="message-text">
                <MessageContent content={message.content} lookup={lookup} inServer={serverId !== null} />
                {message.editedAt && (
                  <button
                    type="button"
                    className="message-edited"
                    onClick={() => setHistoryOpen(true)}
                    title={formatDateTime(message.editedAt, locale)}
                  >
                    {t('chat.edited')}
                  </button>
                )}
              </div>
            )}
            {!showContent && message.editedAt && (
              <button type="button" className="message-edited" onClick={() => setHistoryOpen(true)}>
                {t('chat.edited')}
              </button>
            )}
            {message.poll && <PollView message={message} poll={message.poll} />}
            {preview && (preview.url || preview.imageUrl) && <LinkPreviewView preview={preview} />}
            {message.attachments.length > 0 && (
              <Attachments channelId={message.channelId} messageId={message.id} attachments={message.attachments} />
            )}
            {message.sticker && (
              <img
                className="message-sticker"
                src={message.sticker.url}
                alt={message.sticker.description || message.sticker.name}
                title={message.sticker.name}
                loading="lazy"
                referrerPolicy="no-referrer"
              />
            )}
          </>
        )}
        {(showTray || picker) && (
          <ReactionTray
            reactions={message.reactions}
            scope={scope}
            mayReact={mayReact}
            mayManage={rights.mayManageReactions}
            picker={picker}
            onPickerChange={setPicker}
          />
        )}
        {thread && (
          <button
            type="button"
            className="message-thread-badge"
            onClick={() => hooks.openThread?.(thread.id)}
            disabled={!hooks.openThread}
          >
            <strong>
              <Name>{thread.name}</Name>
            </strong>
            <span>{t('timeline.message.threadMessages', { count: thread.messageCount })}</span>
          </button>
        )}
      </div>
      {!editing && (
        <HoverBar
          message={message}
          isOwn={isOwn}
          mayManageMessages={rights.mayManageMessages}
          mayReact={mayReact}
          reactAnchor={reactAnchor}
          onReact={() => setPicker((open) => (open ? null : { anchor: reactAnchor.current }))}
          onForward={() => setForwarding(true)}
          onEdit={() => setEditing(true)}
          onPinChanged={onPinChanged}
        />
      )}
      {forwarding && <ForwardDialog message={message} onClose={() => setForwarding(false)} />}
      {historyOpen && <EditHistoryDialog message={message} lookup={lookup} onClose={() => setHistoryOpen(false)} />}
    </article>
  );
});

/** The replied message in short; a click jumps to it. */
function ReplyLine({
  reply,
  channelId,
  lookup,
}: {
  reply: NonNullable<Message['replyTo']>;
  channelId: string;
  lookup: MentionLookup;
}) {
  const { t } = useTranslation();
  const text = reply.isDeleted
    ? t('timeline.message.deleted')
    : replyPreviewText(
        decodeMentions(
          reply.content,
          { user: lookup.userLabel, role: lookup.roleLabel },
          {
            user: t('timeline.message.mentionFallback'),
            role: t('timeline.message.roleFallback'),
          },
        ),
      );
  const jump = () =>
    useChannelMessageStore.getState().queueJumpTarget({ channelId, messageId: reply.id, source: 'reply' });
  return (
    <button type="button" className="message-reply" onClick={jump} disabled={reply.isDeleted}>
      <span className="message-reply-author">
        <Name>{reply.authorDisplayName}</Name>
      </span>
      <span className={`message-reply-text ellipsis${reply.isDeleted ? ' is-deleted' : ''}`}>{text}</span>
    </button>
  );
}
