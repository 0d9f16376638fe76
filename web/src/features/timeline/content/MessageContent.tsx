import { memo, useMemo, type MouseEvent } from 'react';
import { requestLinkOpen } from '../../externalLink';
import { useTranslation } from '../../../core/i18n';
import { useTimelineHooks } from '../timelineHooks';
import type { MentionLookup } from './mentionLabels';
import { tokenizeContent } from './tokenize';
import { Name } from '../../../ui/Name';

interface MessageContentProps {
  content: string;
  lookup: MentionLookup;
  /** Mentions open the member popout only inside a server. */
  inServer: boolean;
  /** `text` shows user and role mentions as written (conversations have no members to name). */
  mentions?: 'decode' | 'text';
}

/** Message text as text nodes, with mention pills, links that go through the confirmation, and broadcasts. */
export const MessageContent = memo(function MessageContent({
  content,
  lookup,
  inServer,
  mentions = 'decode',
}: MessageContentProps) {
  const { t } = useTranslation();
  const hooks = useTimelineHooks();
  const tokens = useMemo(() => tokenizeContent(content), [content]);

  const openLink = (event: MouseEvent, url: string, text: string) => {
    // Every click path (plain, middle, modified) stays in the app and asks first.
    event.preventDefault();
    event.stopPropagation();
    requestLinkOpen(url, text);
  };

  return (
    <div className="message-content">
      {tokens.map((token, index) => {
        switch (token.kind) {
          case 'text':
            return <span key={index}>{token.text}</span>;
          case 'link':
            return (
              <a
                key={index}
                className="message-link"
                href={token.url}
                rel="noopener noreferrer nofollow"
                onClick={(e) => openLink(e, token.url, token.text)}
                onAuxClick={(e) => openLink(e, token.url, token.text)}
                onDragStart={(e) => e.preventDefault()}
              >
                {token.text}
              </a>
            );
          case 'broadcast':
            return (
              <span key={index} className="mention-pill mention-pill-broadcast">
                {token.text}
              </span>
            );
          case 'roleMention':
          case 'userMention':
            if (mentions === 'text') {
              return (
                <span key={index}>{token.kind === 'roleMention' ? `<@&${token.roleId}>` : `<@${token.userId}>`}</span>
              );
            }
            return token.kind === 'roleMention' ? roleMention(token.roleId, index) : userMention(token.userId, index);
        }
      })}
    </div>
  );

  function roleMention(roleId: string, index: number) {
    const color = lookup.roleColor(roleId);
    return (
      <span key={index} className="mention-pill mention-pill-role" style={color ? { color } : undefined}>
        @{lookup.roleLabel(roleId) ?? t('timeline.message.roleFallback')}
      </span>
    );
  }

  function userMention(userId: string, index: number) {
    const label = (
      <>
        @<Name>{lookup.userLabel(userId) ?? t('timeline.message.mentionFallback')}</Name>
      </>
    );
    const color = lookup.userColor(userId);
    const style = color ? { color } : undefined;
    if (!inServer || !hooks.openMemberPopout) {
      return (
        <span key={index} className="mention-pill" style={style}>
          {label}
        </span>
      );
    }
    return (
      <button
        key={index}
        type="button"
        className="mention-pill mention-pill-button"
        style={style}
        onClick={(e) => hooks.openMemberPopout?.(userId, e.currentTarget, 'message-mention')}
      >
        {label}
      </button>
    );
  }
});
