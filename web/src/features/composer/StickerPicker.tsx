import { forwardRef, useEffect, useState } from 'react';
import { stickerApi } from '../../core/api/stickerApi';
import type { Sticker } from '../../core/api/types';
import { useTranslation } from '../../core/i18n';

type Load = { kind: 'loading' } | { kind: 'failed' } | { kind: 'ready'; stickers: Sticker[] };

export const StickerPicker = forwardRef<HTMLDivElement, { serverId: string; onPick(sticker: Sticker): void }>(
  function StickerPicker({ serverId, onPick }, ref) {
    const { t } = useTranslation();
    const [load, setLoad] = useState<Load>({ kind: 'loading' });
    useEffect(() => {
      let live = true;
      setLoad({ kind: 'loading' });
      stickerApi.list(serverId).then(
        (stickers) => live && setLoad({ kind: 'ready', stickers: Array.isArray(stickers) ? stickers : [] }),
        () => live && setLoad({ kind: 'failed' }),
      );
      return () => {
        live = false;
      };
    }, [serverId]);
    return (
      <div
        ref={ref}
        className="composer-popover composer-sticker-picker"
        role="dialog"
        aria-label={t('stickers.pickerTitle')}
      >
        <div className="composer-popover-title">{t('stickers.pickerTitle')}</div>
        {load.kind === 'loading' && <p className="composer-popover-note">{t('chat.composer.stickers.loading')}</p>}
        {load.kind === 'failed' && <p className="composer-popover-note">{t('chat.composer.stickers.loadFailed')}</p>}
        {load.kind === 'ready' && load.stickers.length === 0 && (
          <p className="composer-popover-note">{t('stickers.empty')}</p>
        )}
        {load.kind === 'ready' && load.stickers.length > 0 && (
          <div className="composer-sticker-grid">
            {load.stickers.map((sticker) => (
              <button
                key={sticker.id}
                type="button"
                className="composer-sticker"
                title={sticker.name}
                onClick={() => onPick(sticker)}
              >
                <img src={sticker.url} alt={sticker.description || sticker.name} loading="lazy" draggable={false} />
              </button>
            ))}
          </div>
        )}
      </div>
    );
  },
);
