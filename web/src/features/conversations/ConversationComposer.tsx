import { useEffect, useMemo, useRef, useState, useSyncExternalStore, type KeyboardEvent } from 'react';
import { refreshFriendsOverview } from '../../core/friends/friendsOperations';
import { getErrorMessage } from '../../core/http/errorMessage';
import { useTranslation } from '../../core/i18n';
import { sendConversationTyping } from '../../core/realtime/connection';
import { createTypingThrottle } from '../../core/realtime/typing';
import { toast } from '../../core/toasts/toastStore';
import { showConversation } from '../../navigation/socialNavigation';
import { useWorkspaceStore } from '../../core/workspace/workspaceStore';
import { createSendGate, DraftLinkPreview, useLinkPreview } from '../composer';
import { conversationSendDeps, sendConversationText } from './conversationOperations';

/** The text field under a conversation; a draft's first send creates the conversation. */
export function ConversationComposer({
  conversationId,
  draftUserId,
  placeholder,
}: {
  conversationId: string | null;
  draftUserId: string | null;
  placeholder: string;
}) {
  const { t } = useTranslation();
  const [text, setText] = useState('');
  const textRef = useRef(text);
  textRef.current = text;
  const [gate] = useState(createSendGate);
  const sending = useSyncExternalStore(gate.subscribe, () => gate.busy);
  const linkPreview = useLinkPreview(text, true);
  const typing = useMemo(
    () => (conversationId ? createTypingThrottle(() => sendConversationTyping(conversationId)) : null),
    [conversationId],
  );
  const fieldRef = useRef<HTMLTextAreaElement>(null);
  useEffect(() => fieldRef.current?.focus(), [conversationId]);

  const deps = useMemo(
    () =>
      conversationSendDeps(
        (summary, userId) => {
          showConversation(summary);
          useWorkspaceStore.getState().updateSelectedDirectConversationId(userId, summary.id);
        },
        refreshFriendsOverview,
        (error) => toast.error(getErrorMessage(error, 'social.conversationCenter.sendFailed')),
      ),
    [],
  );

  const send = () =>
    sendConversationText(
      gate,
      deps,
      {
        text: textRef.current,
        conversationId,
        draftUserId,
        linkPreview: linkPreview.preview,
        suppressLinkPreview: linkPreview.dismissed,
      },
      {
        clear: () => {
          setText('');
          textRef.current = '';
          linkPreview.reset();
        },
        current: () => textRef.current,
        restore: (previous) => {
          setText(previous);
          textRef.current = previous;
        },
      },
    );

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      void send();
    }
  };

  return (
    <div className="composer conversation-composer" aria-busy={sending}>
      <DraftLinkPreview state={linkPreview} />
      <div className="composer-row">
        <button
          type="button"
          className="composer-icon-button composer-add"
          aria-label={t('social.friendsCenter.attachOptionsAria')}
          disabled
        >
          +
        </button>
        <textarea
          ref={fieldRef}
          className="composer-field conversation-field"
          rows={1}
          value={text}
          placeholder={placeholder}
          aria-label={placeholder}
          onChange={(event) => {
            setText(event.target.value);
            if (event.target.value.trim()) typing?.();
          }}
          onKeyDown={onKeyDown}
        />
        <div className="composer-tools">
          <button type="button" className="composer-text-button composer-gif-button" disabled>
            {t('social.conversationCenter.composer.gif')}
          </button>
          <button
            type="button"
            className="composer-icon-button"
            aria-label={t('social.conversationCenter.composer.emoji')}
            disabled
          >
            🙂
          </button>
          <button
            type="button"
            className="composer-send"
            disabled={sending || !text.trim()}
            aria-label={t('social.conversationCenter.composer.send')}
            onClick={() => void send()}
          >
            ➤
          </button>
        </div>
      </div>
    </div>
  );
}
