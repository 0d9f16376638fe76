import { useEffect, useState } from 'react';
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

/**
 * The preview of the first link while typing: resolved 350 ms after the text settles; a newer
 * text cancels the request in flight, and a failed resolve simply shows nothing.
 */
export function useLinkPreview(text: string, enabled: boolean) {
  const url = enabled ? firstLink(text) : null;
  const [state, setState] = useState<LinkPreviewState>({ url: null, preview: null, loading: false, dismissedUrl: null });

  useEffect(() => {
    if (!url) {
      setState({ url: null, preview: null, loading: false, dismissedUrl: null });
      return;
    }
    let dismissed = false;
    setState((previous) => {
      dismissed = previous.dismissedUrl === url;
      return previous.url === url
        ? previous
        : { url, preview: null, loading: false, dismissedUrl: dismissed ? url : null };
    });
    if (dismissed) return;
    const controller = new AbortController();
    const timer = window.setTimeout(() => {
      setState((previous) => (previous.url === url && !previous.preview ? { ...previous, loading: true } : previous));
      linkPreviewApi.resolve(url, controller.signal).then(
        (preview) =>
          setState((previous) =>
            previous.url === url && previous.dismissedUrl !== url ? { ...previous, preview, loading: false } : previous,
          ),
        () => {
          if (!controller.signal.aborted) setState((previous) => (previous.url === url ? { ...previous, loading: false } : previous));
        },
      );
    }, LINK_PREVIEW_DEBOUNCE_MS);
    return () => {
      window.clearTimeout(timer);
      controller.abort();
    };
  }, [url, text]);

  const dismiss = () =>
    setState((previous) => (previous.url ? { ...previous, preview: null, loading: false, dismissedUrl: previous.url } : previous));
  const reset = () => setState({ url: null, preview: null, loading: false, dismissedUrl: null });
  const dismissed = state.url !== null && state.dismissedUrl === state.url;
  return { ...state, dismissed, dismiss, reset };
}
