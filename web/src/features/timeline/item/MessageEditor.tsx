import { useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import type { Message } from '../../../core/api/types';
import { useTranslation } from '../../../core/i18n';
import { decodeForEditing, encodeEdited } from '../content/mentionCodec';
import type { MentionLookup } from '../content/mentionLabels';
import { saveEdit } from '../messageActions';

interface MessageEditorProps {
  message: Message;
  lookup: MentionLookup;
  onClose(): void;
}

/** Edits a message in place: Enter saves, Shift+Enter breaks the line, Escape cancels. */
export function MessageEditor({ message, lookup, onClose }: MessageEditorProps) {
  const { t } = useTranslation();
  const fallbacks = { user: t('timeline.message.mentionFallback'), role: t('timeline.message.roleFallback') };
  const decoded = useMemo(() => decodeForEditing(message.content, lookup, fallbacks), [message.content, lookup]);
  const [text, setText] = useState(decoded.text);
  const [saving, setSaving] = useState(false);
  const ref = useRef<HTMLTextAreaElement>(null);

  useLayoutEffect(() => {
    const field = ref.current;
    if (!field) return;
    field.focus();
    field.setSelectionRange(field.value.length, field.value.length);
  }, []);

  useLayoutEffect(() => {
    const field = ref.current;
    if (!field) return;
    field.style.height = 'auto';
    field.style.height = `${field.scrollHeight}px`;
  }, [text]);

  const onKeyDown = async (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      setText(decoded.text);
      onClose();
    } else if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      if (saving) return;
      setSaving(true);
      const closed = await saveEdit(message, encodeEdited(text, decoded.tokens));
      setSaving(false);
      if (closed) onClose();
    }
  };

  return (
    <div className="message-editor">
      <textarea
        ref={ref}
        className="message-editor-field"
        aria-label={t('timeline.edit.label')}
        value={text}
        rows={1}
        disabled={saving}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => void onKeyDown(e)}
      />
      <p className="message-editor-hint">{t('timeline.edit.hint')}</p>
    </div>
  );
}
