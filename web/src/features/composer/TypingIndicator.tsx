import { useAuthStore, selectUser } from '../../core/session/authStore';
import { selectTyping, useConnectionStore } from '../../core/realtime/connectionStore';
import { useTranslation } from '../../core/i18n';
import { typingLine } from './logic/textHelpers';
import { NamedSentence } from '../../ui/Name';

/** The line under the message list: who else is typing here. Empty, not absent, so nothing jumps. */
export function TypingIndicator({ channelId }: { channelId: string }) {
  const { t } = useTranslation();
  const entries = useConnectionStore(selectTyping(channelId));
  const selfId = useAuthStore(selectUser)?.id ?? null;
  const line = typingLine(entries.filter((e) => e.userId !== selfId).map((e) => e.displayName || e.username));
  return (
    <div className="composer-typing" aria-live="polite">
      {line && (
        <>
          <span className="composer-typing-dots" aria-hidden="true">
            <span />
            <span />
            <span />
          </span>
          <span>
            {line.key === 'typing.many' ? (
              t(line.key, line.params)
            ) : (
              <NamedSentence names={line.params} sentence={(names) => t(line.key, names)} />
            )}
          </span>
        </>
      )}
    </div>
  );
}
