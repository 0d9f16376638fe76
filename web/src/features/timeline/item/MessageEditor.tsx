import { useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { Member, Message, Role } from '../../../core/api/types';
import { useTranslation } from '../../../core/i18n';
import { useCommunityStore } from '../../../core/community/communityStore';
import {
  MentionTextField,
  decodeMentions,
  encodeMentions,
  type MentionText,
  type MentionTextFieldHandle,
} from '../../composer';
import type { MentionLookup } from '../content/mentionLabels';
import { saveEdit } from '../messageActions';

interface MessageEditorProps {
  message: Message;
  lookup: MentionLookup;
  serverId: string | null;
  ownUserId: string | null;
  onClose(): void;
}

const NO_MEMBERS: readonly Member[] = [];
const NO_ROLES: readonly Role[] = [];

/**
 * Edits a message in place with the composer's mention-aware field: the message's mentions stay
 * attached to their ids, new ones can be picked from suggestions. Enter saves, Shift+Enter breaks
 * the line, Escape cancels (after closing an open suggestion list).
 */
export function MessageEditor({ message, lookup, serverId, ownUserId, onClose }: MessageEditorProps) {
  const { t } = useTranslation();
  const original = useMemo(
    () =>
      decodeMentions(message.content, lookup, {
        user: t('timeline.message.mentionFallback'),
        role: t('timeline.message.roleFallback'),
      }),
    [message.content, lookup, t],
  );
  const [value, setValue] = useState<MentionText>(original);
  const [saving, setSaving] = useState(false);
  const field = useRef<MentionTextFieldHandle>(null);
  const members = useCommunityStore((s) => (serverId ? s.members[serverId] : undefined)) ?? NO_MEMBERS;
  const roles = useCommunityStore((s) => (serverId ? s.roles[serverId] : undefined)) ?? NO_ROLES;

  useLayoutEffect(() => field.current?.focusAtEnd(), []);

  const save = async () => {
    if (saving) return;
    setSaving(true);
    const closed = await saveEdit(message, encodeMentions(value));
    setSaving(false);
    if (closed) onClose();
  };

  return (
    <div className="message-editor">
      <MentionTextField
        ref={field}
        className="message-editor-field"
        ariaLabel={t('timeline.edit.label')}
        value={value}
        onChange={setValue}
        onSubmit={() => void save()}
        onCancel={onClose}
        members={members}
        roles={roles}
        selfId={ownUserId}
        disabled={saving}
      />
      <p className="message-editor-hint">{t('chat.editHint')}</p>
    </div>
  );
}
