import { useEffect, useId, useState } from 'react';
import { createPortal } from 'react-dom';
import type { CustomEmoji } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import { IconButton } from '../../ui/IconButton';
import { reactionPickerLayout, useAnchoredPosition } from '../../ui/placement';
import { useLightDismiss } from '../../ui/useLightDismiss';
import type { PickedEmoji } from '../../core/messages/reactionRules';
import { UNICODE_REACTIONS } from './emojiSet';
import { customRef, type ReactionScope } from './reactionScope';
import { fetchCustomEmoji, keptCustomEmoji } from './customEmojiCache';

interface ReactionPickerProps {
  anchor: HTMLElement | null;
  scope: ReactionScope;
  onPick(emoji: PickedEmoji): void;
  onClose(): void;
}

export function ReactionPicker({ anchor, scope, onPick, onClose }: ReactionPickerProps) {
  const { t } = useTranslation();
  const titleId = useId();
  const sourceKey = scope.emojiSourceKey;
  const [custom, setCustom] = useState<CustomEmoji[] | null>(() => (sourceKey ? keptCustomEmoji(sourceKey) : null));
  const { refs, floatingStyles } = useAnchoredPosition(anchor, reactionPickerLayout);
  useLightDismiss({ inside: [refs.floating, anchor], onDismiss: onClose, escape: 'stopHere' });

  useEffect(() => {
    if (!sourceKey || !scope.loadCustomEmoji) return;
    const kept = keptCustomEmoji(sourceKey);
    if (kept) {
      setCustom(kept);
      return;
    }
    let live = true;
    setCustom(null);
    fetchCustomEmoji(sourceKey, scope.loadCustomEmoji)
      .catch(() => [] as CustomEmoji[])
      .then((list) => live && setCustom(list));
    return () => {
      live = false;
    };
    // The source key names the emoji list; a new scope object for the same source loads nothing new.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [sourceKey]);

  useEffect(() => {
    refs.floating.current?.querySelector<HTMLButtonElement>('.reaction-picker-emoji')?.focus();
  }, [anchor, refs]);

  return createPortal(
    <div
      ref={refs.setFloating}
      className="reaction-picker"
      style={floatingStyles}
      role="dialog"
      aria-labelledby={titleId}
    >
      <header className="reaction-picker-header">
        <div>
          <h2 id={titleId} className="reaction-picker-title">
            {t('chat.reactionPicker.title')}
          </h2>
          <p className="reaction-picker-subtitle">{t('chat.reactionPicker.subtitle')}</p>
        </div>
        <IconButton className="timeline-icon-button" label={t('reactions.picker.close')} onClick={onClose}>
          ×
        </IconButton>
      </header>
      <section className="reaction-picker-section">
        <h3>{t('chat.reactionPicker.unicodeTitle')}</h3>
        <div className="reaction-picker-grid" role="list" aria-label={t('chat.reactionPicker.unicodeAria')}>
          {UNICODE_REACTIONS.map((emoji) => (
            <span key={emoji} role="listitem" className="reaction-picker-cell">
              <IconButton
                className="reaction-picker-emoji"
                label={t('chat.reactionPicker.pickEmoji', { emoji })}
                title={emoji}
                onClick={() => onPick({ unicodeEmoji: emoji })}
              >
                {emoji}
              </IconButton>
            </span>
          ))}
        </div>
      </section>
      {scope.loadCustomEmoji && (
        <section className="reaction-picker-section">
          <h3>{t('chat.reactionPicker.customTitle')}</h3>
          {custom === null ? (
            <p className="reaction-picker-note">{t('chat.reactionPicker.loading')}</p>
          ) : custom.length === 0 ? (
            <p className="reaction-picker-note">{t('chat.reactionPicker.empty')}</p>
          ) : (
            <div
              className="reaction-picker-grid is-custom"
              role="list"
              aria-label={t('chat.reactionPicker.customAria')}
            >
              {custom.map((emoji) => (
                <span key={emoji.id} role="listitem" className="reaction-picker-cell">
                  <button
                    type="button"
                    className="reaction-picker-custom"
                    title={
                      emoji.isExternal && emoji.sourceServerName
                        ? `${emoji.name} • ${emoji.sourceServerName}`
                        : emoji.name
                    }
                    onClick={() => onPick({ customEmojiId: emoji.id, customEmoji: customRef(emoji) })}
                  >
                    <img src={emoji.imageUrl} alt="" loading="lazy" referrerPolicy="no-referrer" />
                    <span className="reaction-picker-custom-name">{emoji.name}</span>
                    {emoji.isExternal && emoji.sourceServerName && (
                      <span className="reaction-picker-custom-source">{emoji.sourceServerName}</span>
                    )}
                  </button>
                </span>
              ))}
            </div>
          )}
        </section>
      )}
    </div>,
    document.body,
  );
}
