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
}

/** Message text as text nodes, with mention pills, links that go through the confirmation, and broadcasts. */
export const MessageContent = memo(function MessageContent({ content, lookup, inServer }: MessageContentProps) {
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
          case 'roleMention': {
            const color = lookup.roleColor(token.roleId);
            return (
              <span key={index} className="mention-pill mention-pill-role" style={color ? { color } : undefined}>
                @{lookup.roleLabel(token.roleId) ?? t('timeline.message.roleFallback')}
              </span>
            );
          }
          case 'userMention': {
            const label = (
              <>
                @<Name>{lookup.userLabel(token.userId) ?? t('timeline.message.mentionFallback')}</Name>
              </>
            );
            const color = lookup.userColor(token.userId);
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
                onClick={(e) => hooks.openMemberPopout?.(token.userId, e.currentTarget, 'message-mention')}
              >
                {label}
              </button>
            );
          }
        }
      })}
    </div>
  );
});
