import { useState, type ReactNode, type RefObject } from 'react';
import type { Message } from '../../../core/api/types';
import { useTranslation } from '../../../core/i18n';
import { useChannelMessageStore } from '../../../core/messages/channelMessageStore';
import { deleteWithConfirmation, markUnreadFrom, togglePin } from '../messageActions';
import { useTimelineHooks } from '../timelineHooks';
import {
  FlagIcon,
  ForwardIcon,
  MarkUnreadIcon,
  PencilIcon,
  PinIcon,
  ReplyIcon,
  SmileIcon,
  ThreadIcon,
  TrashIcon,
  UnpinIcon,
} from '../../../ui/icons';
import { IconButton } from '../../../ui/IconButton';

interface HoverBarProps {
  message: Message;
  isOwn: boolean;
  mayManageMessages: boolean;
  mayReact: boolean;
  reactAnchor: RefObject<HTMLButtonElement | null>;
  onReact(): void;
  onForward(): void;
  onEdit(): void;
  onPinChanged?(): void;
}

/** The row's actions, in a fixed order; only those the user may take are shown. */
export function HoverBar({
  message,
  isOwn,
  mayManageMessages,
  mayReact,
  reactAnchor,
  onReact,
  onForward,
  onEdit,
  onPinChanged,
}: HoverBarProps) {
  const { t } = useTranslation();
  const hooks = useTimelineHooks();
  const [pinning, setPinning] = useState(false);
  const live = !message.isDeleted;

  const pin = async () => {
    setPinning(true);
    try {
      if (await togglePin(message)) onPinChanged?.();
    } finally {
      setPinning(false);
    }
  };

  return (
    <div className="hover-bar" role="toolbar" aria-label={t('timeline.actions.label')}>
      {live && (
        <Action
          icon={<ReplyIcon size={18} />}
          label={t('chat.action.reply')}
          onClick={() => useChannelMessageStore.getState().setReplyTarget(message.channelId, message)}
        />
      )}
      {mayManageMessages && (
        <Action
          icon={message.pinnedAt ? <UnpinIcon size={18} /> : <PinIcon size={18} />}
          label={t(message.pinnedAt ? 'chat.action.unpin' : 'chat.action.pin')}
          disabled={pinning}
          onClick={() => void pin()}
        />
      )}
      {mayReact && live && (
        <Action
          icon={<SmileIcon size={18} />}
          label={t('chat.action.react')}
          buttonRef={reactAnchor}
          onClick={onReact}
        />
      )}
      {live && <Action icon={<ForwardIcon size={18} />} label={t('chat.action.forward')} onClick={onForward} />}
      {live && hooks.startThread && (
        <Action
          icon={<ThreadIcon size={18} />}
          label={t('threads.start')}
          onClick={() => hooks.startThread?.(message.id, message.channelId, message.content.trim())}
        />
      )}
      {live && (
        <Action
          icon={<MarkUnreadIcon size={18} />}
          label={t('timeline.action.markUnread')}
          onClick={() => void markUnreadFrom(message)}
        />
      )}
      {live && !isOwn && hooks.reportMessage && (
        <Action
          icon={<FlagIcon size={18} />}
          label={t('chat.action.report')}
          onClick={() => hooks.reportMessage?.(message.id, { channelId: message.channelId })}
        />
      )}
      {isOwn && live && <Action icon={<PencilIcon size={18} />} label={t('chat.action.edit')} onClick={onEdit} />}
      {isOwn && live && (
        <Action
          icon={<TrashIcon size={18} />}
          label={t('chat.action.delete')}
          danger
          onClick={() => void deleteWithConfirmation(message)}
        />
      )}
    </div>
  );
}

function Action({
  icon,
  label,
  onClick,
  disabled,
  danger,
  buttonRef,
}: {
  icon: ReactNode;
  label: string;
  onClick(): void;
  disabled?: boolean;
  danger?: boolean;
  buttonRef?: RefObject<HTMLButtonElement | null>;
}) {
  return (
    <IconButton
      ref={buttonRef}
      className={`hover-bar-action${danger ? ' is-danger' : ''}`}
      label={label}
      disabled={disabled}
      onClick={onClick}
    >
      {icon}
    </IconButton>
  );
}
