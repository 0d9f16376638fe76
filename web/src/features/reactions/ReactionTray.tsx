import { useCallback, useMemo, useRef, useState } from 'react';
import type { Reaction } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { useTranslation } from '../../core/i18n';
import type { PickedEmoji, ReactionDirection } from '../../core/messages/reactionRules';
import { toast } from '../../core/toasts/toastStore';
import { IconButton } from '../../ui/IconButton';
import { AddReactionIcon, PeopleIcon } from '../../ui/icons';
import { ReactionDetailsDialog } from './ReactionDetailsDialog';
import { ReactionEmoji } from './ReactionEmoji';
import { ReactionPicker } from './ReactionPicker';
import './reactions.css';
import { emojiKeyOf, pickedFromReaction, reactionName, type ReactionScope } from './reactionScope';

export interface ReactionTrayProps {
  reactions: readonly Reaction[];
  scope: ReactionScope;
  mayReact: boolean;
  mayManage: boolean;
  /** The picker is owned by the caller so other controls (the hover bar) can open it. */
  picker: { anchor: HTMLElement | null } | null;
  onPickerChange(picker: { anchor: HTMLElement | null } | null): void;
}

/** Pills with counts, the add button, and the picker and details dialog they open. */
export function ReactionTray({ reactions, scope, mayReact, mayManage, picker, onPickerChange }: ReactionTrayProps) {
  const { t } = useTranslation();
  const [inFlight, setInFlight] = useState<ReadonlySet<string>>(() => new Set());
  const [detailsKey, setDetailsKey] = useState<string | null>(null);
  const addRef = useRef<HTMLButtonElement>(null);
  const shown = useMemo(() => reactions.filter((r) => r.count > 0), [reactions]);

  const apply = useCallback(
    async (emoji: PickedEmoji, direction: ReactionDirection) => {
      const key = emojiKeyOf(emoji);
      setInFlight((keys) => new Set(keys).add(key));
      try {
        await scope.react(emoji, direction);
      } catch (error) {
        toast.error(getErrorMessage(error, 'chat.reactionApplyFailed'));
      } finally {
        setInFlight((keys) => {
          const next = new Set(keys);
          next.delete(key);
          return next;
        });
      }
    },
    [scope],
  );

  const pick = (emoji: PickedEmoji) => {
    onPickerChange(null);
    if (!mayReact) return;
    const existing = reactions.find((r) =>
      emoji.unicodeEmoji
        ? r.kind === 'unicode' && r.unicodeEmoji === emoji.unicodeEmoji
        : r.kind === 'custom' && r.customEmoji?.id === emoji.customEmojiId,
    );
    void apply(emoji, existing?.reactedByCurrentUser ? 'remove' : 'add');
  };

  const closePicker = useCallback(() => onPickerChange(null), [onPickerChange]);
  const showAdd = mayReact && (scope.addButtonWhenEmpty || shown.length > 0);
  const detailsEntry = detailsKey ? (reactions.find((r) => r.key === detailsKey && r.count > 0) ?? null) : null;

  return (
    <>
      {(shown.length > 0 || showAdd) && (
        <div className="reaction-tray">
          {shown.map((reaction) => {
            const name = reactionName(reaction, t('chat.reaction.emojiFallback'));
            const picked = pickedFromReaction(reaction);
            return (
              <span
                key={reaction.key}
                className={`reaction-pill-group${reaction.reactedByCurrentUser ? ' is-mine' : ''}`}
              >
                <IconButton
                  className="reaction-pill"
                  label={t('reactions.pill.aria', { name, count: reaction.count })}
                  title={name}
                  aria-pressed={reaction.reactedByCurrentUser}
                  disabled={!mayReact || inFlight.has(emojiKeyOf(picked))}
                  onClick={() => void apply(picked, reaction.reactedByCurrentUser ? 'remove' : 'add')}
                >
                  <ReactionEmoji reaction={reaction} />
                  <span className="reaction-count">{reaction.count}</span>
                </IconButton>
                <IconButton
                  className="reaction-details-button"
                  label={t('reactions.pill.details', { name })}
                  title={t('reactions.pill.detailsTitle')}
                  onClick={() => setDetailsKey(reaction.key)}
                >
                  <PeopleIcon size={12} />
                </IconButton>
              </span>
            );
          })}
          {showAdd && (
            <IconButton
              ref={addRef}
              className="reaction-add"
              label={t('reactions.add')}
              aria-expanded={picker !== null}
              onClick={() => onPickerChange(picker ? null : { anchor: addRef.current })}
            >
              <AddReactionIcon size={16} />
            </IconButton>
          )}
        </div>
      )}
      {picker && <ReactionPicker anchor={picker.anchor} scope={scope} onPick={pick} onClose={closePicker} />}
      {detailsKey && (
        <ReactionDetailsDialog
          reaction={detailsEntry}
          scope={scope}
          mayManage={mayManage}
          onClose={() => setDetailsKey(null)}
        />
      )}
    </>
  );
}
