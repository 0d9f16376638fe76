import { forwardRef, useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import { gifApi } from '../../core/api/gifApi';
import { endpoints } from '../../core/config';
import { useTranslation } from '../../core/i18n';
import { createGifFeed } from './gifFeed';
import { gifErrorKind, klipyLocale, loadGifPage, type GifQuery, type GifResult, type KlipyDeps } from './klipyClient';

export const GIF_SEARCH_DEBOUNCE_MS = 300;

const klipyDeps: KlipyDeps = {
  getConfig: () => gifApi.getConfig(),
  policy: { apiHost: endpoints.gifApiHost, allowLoopback: endpoints.allowsLoopbackServices },
  fetch: (input, init) => window.fetch(input, init),
};

const ERROR_KEYS = {
  unavailable: 'chat.gif.unavailable',
  rateLimited: 'chat.gif.rateLimited',
  failed: 'chat.gif.loadFailed',
} as const;

interface Props {
  onPick(gif: GifResult): void;
}

/** Trending and search from KLIPY; the newest load always wins over slower older ones. */
export const GifPicker = forwardRef<HTMLDivElement, Props>(function GifPicker({ onPick }, ref) {
  const { t, locale } = useTranslation();
  const [input, setInput] = useState('');
  const [query, setQuery] = useState('');
  const providerLocale = klipyLocale(locale);
  const feed = useMemo(
    () => createGifFeed((q, page) => loadGifPage(klipyDeps, q, page, providerLocale)),
    [providerLocale],
  );
  const state = useSyncExternalStore(feed.subscribe, feed.getState);
  const request: GifQuery = useMemo(() => (query ? { kind: 'search', q: query } : { kind: 'trending' }), [query]);

  useEffect(() => {
    const timer = window.setTimeout(() => setQuery(input.trim()), GIF_SEARCH_DEBOUNCE_MS);
    return () => window.clearTimeout(timer);
  }, [input]);

  useEffect(() => {
    void feed.loadFirst(request);
  }, [feed, request]);

  const error = state.error ? t(ERROR_KEYS[gifErrorKind(state.error)]) : null;
  return (
    <div ref={ref} className="composer-popover composer-gif-picker" role="dialog" aria-label={t('chat.gif.title')}>
      <div className="composer-gif-search">
        <input
          type="search"
          value={input}
          placeholder={t('chat.gif.searchPlaceholder')}
          aria-label={t('chat.gif.searchPlaceholder')}
          onChange={(event) => setInput(event.target.value)}
          autoFocus
        />
        {input && (
          <button
            type="button"
            className="composer-icon-button"
            aria-label={t('chat.gif.clearSearch')}
            onClick={() => setInput('')}
          >
            ×
          </button>
        )}
      </div>
      <div className="composer-gif-attribution">{t('chat.gif.poweredBy')}</div>
      <div className="composer-gif-body">
        {error ? (
          <p className="composer-popover-note" role="alert">
            {error}
          </p>
        ) : !state.loading && state.results.length === 0 ? (
          <p className="composer-popover-note">{t('chat.gif.empty')}</p>
        ) : state.loading && state.results.length === 0 ? (
          <p className="composer-popover-note">{t('chat.gif.loading')}</p>
        ) : (
          <div className="composer-gif-grid">
            {state.results.map((gif) => (
              <button key={gif.id} type="button" className="composer-gif" title={gif.title} onClick={() => onPick(gif)}>
                <img
                  src={gif.previewUrl}
                  alt={gif.title || t('chat.gif.fallbackAlt')}
                  loading="lazy"
                  draggable={false}
                  referrerPolicy="no-referrer"
                />
              </button>
            ))}
          </div>
        )}
        {state.hasNext && state.results.length > 0 && (
          <button
            type="button"
            className="composer-gif-more"
            disabled={state.loading}
            onClick={() => void feed.loadMore(request)}
          >
            {state.loading ? t('chat.gif.loading') : t('chat.gif.loadMore')}
          </button>
        )}
      </div>
    </div>
  );
});
