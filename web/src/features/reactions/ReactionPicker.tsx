import { autoUpdate, flip, offset, shift, useFloating } from '@floating-ui/react';
import { useEffect, useId, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import type { CustomEmoji } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';
import { IconButton } from '../../ui/IconButton';
import type { PickedEmoji } from '../../core/messages/reactionRules';
import { UNICODE_REACTIONS } from './emojiSet';
import { customRef, type ReactionScope } from './reactionScope';

// The custom emoji of a source are fetched once and kept, so opening the picker again asks nothing.
const customEmojiCache = new Map<string, CustomEmoji[]>();

interface ReactionPickerProps {
  anchor: HTMLElement | null;
  scope: ReactionScope;
  onPick(emoji: PickedEmoji): void;
  onClose(): void;
}

export function ReactionPicker({ anchor, scope, onPick, onClose }: ReactionPickerProps) {
  const { t } = useTranslation();
  const titleId = useId();
  const panelRef = useRef<HTMLDivElement | null>(null);
  const sourceKey = scope.emojiSourceKey;
  const [custom, setCustom] = useState<CustomEmoji[] | null>(() => (sourceKey ? customEmojiCache.get(sourceKey) ?? null : null));
  const { refs, floatingStyles } = useFloating({
    elements: { reference: anchor },
    placement: 'top-end',
    middleware: [offset(8), flip({ padding: 8 }), shift({ padding: 8 })],
    whileElementsMounted: autoUpdate,
  });

  useEffect(() => {
    if (!sourceKey || !scope.loadCustomEmoji) return;
    const kept = customEmojiCache.get(sourceKey);
    if (kept) {
      setCustom(kept);
      return;
    }
    let live = true;
    setCustom(null);
    scope
      .loadCustomEmoji()
      .then((list) => (Array.isArray(list) ? list : []))
      .catch(() => [] as CustomEmoji[])
      .then((list) => {
        customEmojiCache.set(sourceKey, list);
        if (live) setCustom(list);
      });
    return () => {
      live = false;
    };
  }, [sourceKey]);

  useEffect(() => {
    panelRef.current?.querySelector<HTMLButtonElement>('.reaction-picker-emoji')?.focus();
    const onPointer = (event: PointerEvent) => {
      const target = event.target as Node;
      if (!panelRef.current?.contains(target) && !anchor?.contains(target)) onClose();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        onClose();
      }
    };
    document.addEventListener('pointerdown', onPointer, true);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('pointerdown', onPointer, true);
      document.removeEventListener('keydown', onKey);
    };
  }, [anchor, onClose]);

  return createPortal(
    <div
      ref={(node) => {
        panelRef.current = node;
        refs.setFloating(node);
      }}
      className="reaction-picker"
      style={floatingStyles}
      role="dialog"
      aria-labelledby={titleId}
    >
      <header className="reaction-picker-header">
        <div>
          <h2 id={titleId} className="reaction-picker-title">
            {t('reactions.picker.title')}
          </h2>
          <p className="reaction-picker-subtitle">{t('reactions.picker.subtitle')}</p>
        </div>
        <IconButton className="timeline-icon-button" label={t('reactions.picker.close')} onClick={onClose}>
          ×
        </IconButton>
      </header>
      <section className="reaction-picker-section">
        <h3>{t('reactions.picker.unicode')}</h3>
        <div className="reaction-picker-grid" role="list" aria-label={t('reactions.picker.unicodeList')}>
          {UNICODE_REACTIONS.map((emoji) => (
            <span key={emoji} role="listitem" className="reaction-picker-cell">
              <button
                type="button"
                className="reaction-picker-emoji"
                aria-label={t('reactions.picker.reactWith', { emoji })}
                title={emoji}
                onClick={() => onPick({ unicodeEmoji: emoji })}
              >
                {emoji}
              </button>
            </span>
          ))}
        </div>
      </section>
      {scope.loadCustomEmoji && (
        <section className="reaction-picker-section">
          <h3>{t('reactions.picker.server')}</h3>
          {custom === null ? (
            <p className="reaction-picker-note">{t('reactions.picker.loading')}</p>
          ) : custom.length === 0 ? (
            <p className="reaction-picker-note">{t('reactions.picker.noServerEmoji')}</p>
          ) : (
            <div className="reaction-picker-grid is-custom" role="list" aria-label={t('reactions.picker.serverList')}>
              {custom.map((emoji) => (
                <span key={emoji.id} role="listitem" className="reaction-picker-cell">
                <button
                  type="button"
                  className="reaction-picker-custom"
                  title={emoji.isExternal && emoji.sourceServerName ? `${emoji.name} • ${emoji.sourceServerName}` : emoji.name}
                  onClick={() => onPick({ customEmojiId: emoji.id, customEmoji: customRef(emoji) })}
                >
                  <img src={emoji.imageUrl} alt="" loading="lazy" referrerPolicy="no-referrer" />
                  <span className="reaction-picker-custom-name">{emoji.name}</span>
                  {emoji.isExternal && emoji.sourceServerName && <span className="reaction-picker-custom-source">{emoji.sourceServerName}</span>}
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
