import type { Member, Message, Role } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import { IconButton } from '../../ui/IconButton';
import { decodeMentions } from './logic/mentionRanges';
import { memberLabel } from './logic/mentionSuggestions';
import { replyPreview } from './logic/textHelpers';
import { Name } from '../../ui/Name';

interface Props {
  target: Message;
  members: readonly Member[];
  roles: readonly Role[];
  onClear(): void;
}

export function ReplyBar({ target, members, roles, onClear }: Props) {
  const { t } = useTranslation();
  const decoded = decodeMentions(target.content, {
    userLabel: (id) => {
      const member = members.find((m) => m.userId === id);
      return member ? memberLabel(member) : null;
    },
    roleLabel: (id) => roles.find((r) => r.id === id)?.name ?? null,
  }).text;
  const preview = replyPreview(target, decoded);
  const text =
    preview.kind === 'deleted'
      ? t('chat.deletedMessage')
      : preview.kind === 'text'
        ? preview.text
        : preview.kind === 'files'
          ? t('chat.replyAttachments', { count: preview.count })
          : '';
  return (
    <div className="composer-bar composer-reply-bar">
      <span className="composer-bar-label">{t('chat.replying')}</span>
      <strong className="composer-bar-author">
        <Name>{target.authorDisplayName}</Name>
      </strong>
      <span className="composer-bar-text ellipsis">{text}</span>
      <IconButton className="composer-icon-button" label={t('chat.clearReply')} onClick={onClear}>
        ×
      </IconButton>
    </div>
  );
}
