import { useEffect, useRef, useState } from 'react';
import { linkPreviewApi } from '../../core/api/linkPreviewApi';
import type { LinkPreview } from '../../core/api/types';
import { firstLink } from './logic/textHelpers';

export const LINK_PREVIEW_DEBOUNCE_MS = 350;

export interface LinkPreviewState {
  url: string | null;
  preview: LinkPreview | null;
  loading: boolean;
  dismissedUrl: string | null;
}

const EMPTY: LinkPreviewState = { url: null, preview: null, loading: false, dismissedUrl: null };

/**
 * The preview of the first link while typing: resolved 350 ms after the text settles; a newer
 * text cancels the request in flight, and a failed resolve simply shows nothing.
 */
export function useLinkPreview(text: string, enabled: boolean) {
  const url = enabled ? firstLink(text) : null;
  const [state, setState] = useState<LinkPreviewState>(EMPTY);
  // The effect reads the latest state synchronously (dismissal, preview already known).
  const current = useRef(state);
  const update = (next: LinkPreviewState) => {
    current.current = next;
    setState(next);
  };

  useEffect(() => {
    if (!url) {
      if (current.current !== EMPTY) update(EMPTY);
      return;
    }
    const previous = current.current;
    if (previous.url !== url) {
      // Another link clears the dismissal of the old one.
      update({ url, preview: null, loading: false, dismissedUrl: null });
    } else if (previous.dismissedUrl === url || previous.preview) {
      return;
    }
    const controller = new AbortController();
    const timer = window.setTimeout(() => {
      update({ ...current.current, loading: true });
      linkPreviewApi.resolve(url, controller.signal).then(
        (preview) => {
          const latest = current.current;
          if (latest.url === url && latest.dismissedUrl !== url) update({ ...latest, preview, loading: false });
        },
        () => {
          if (!controller.signal.aborted && current.current.url === url) update({ ...current.current, loading: false });
        },
      );
    }, LINK_PREVIEW_DEBOUNCE_MS);
    return () => {
      window.clearTimeout(timer);
      controller.abort();
    };
  }, [url, text]);

  const dismiss = () => {
    const latest = current.current;
    if (latest.url) update({ ...latest, preview: null, loading: false, dismissedUrl: latest.url });
  };
  const reset = () => update(EMPTY);
  const dismissed = state.url !== null && state.dismissedUrl === state.url;
  return { ...state, dismissed, dismiss, reset };
}
