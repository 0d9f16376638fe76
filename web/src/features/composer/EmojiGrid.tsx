import { forwardRef } from 'react';
import { useTranslation } from '../../core/i18n';

export const COMPOSER_EMOJI = [
  '😀',
  '😁',
  '😂',
  '🤣',
  '😅',
  '😊',
  '😍',
  '😘',
  '😎',
  '🤩',
  '😏',
  '🤔',
  '😴',
  '😭',
  '😡',
  '🥳',
  '🎉',
  '✨',
  '🔥',
  '💯',
  '👍',
  '👎',
  '🙏',
  '👏',
  '💖',
  '💙',
  '💚',
  '💜',
  '🤍',
  '💔',
  '👀',
  '🫡',
  '🤝',
  '✅',
  '❌',
  '⚡',
  '🌈',
  '☕',
  '🍯',
  '🎮',
  '🧠',
  '🚀',
  '🫶',
  '🤯',
  '😬',
  '😄',
  '😷',
  '🤖',
] as const;

export const EmojiGrid = forwardRef<HTMLDivElement, { onPick(emoji: string): void }>(function EmojiGrid(
  { onPick },
  ref,
) {
  const { t } = useTranslation();
  return (
    <div
      ref={ref}
      className="composer-popover composer-emoji-grid"
      role="group"
      aria-label={t('chat.composer.emojiGridAria')}
    >
      {COMPOSER_EMOJI.map((emoji) => (
        <button key={emoji} type="button" className="composer-emoji" onClick={() => onPick(emoji)}>
          {emoji}
        </button>
      ))}
    </div>
  );
});
