import { useEffect, useState } from 'react';
import { messageApi } from '../../core/api/messageApi';
import type { Attachment } from '../../core/api/types';

// Attachment files are reached through short-lived access URLs. Rows scroll in and out of the
// virtual list, so answers are kept for a while instead of asked for again on every mount.

const KEEP_MS = 4 * 60_000;
const cache = new Map<string, { url: string; at: number }>();
const inFlight = new Map<string, Promise<string>>();

export interface AttachmentRef {
  channelId: string;
  messageId: string;
  attachment: Attachment;
}

/** The access URL, or the stored URL when the service cannot give one. */
export function fetchAccessUrl({ channelId, messageId, attachment }: AttachmentRef): Promise<string> {
  const kept = cache.get(attachment.id);
  if (kept && Date.now() - kept.at < KEEP_MS) return Promise.resolve(kept.url);
  let pending = inFlight.get(attachment.id);
  if (!pending) {
    pending = messageApi
      .getAttachmentAccessUrl(channelId, messageId, attachment.id)
      .then((answer) => {
        const url = typeof answer?.url === 'string' && answer.url ? answer.url : attachment.url;
        cache.set(attachment.id, { url, at: Date.now() });
        return url;
      })
      .catch(() => attachment.url)
      .finally(() => inFlight.delete(attachment.id));
    inFlight.set(attachment.id, pending);
  }
  return pending;
}

/** The stored URL at once, switched to the access URL when it arrives. */
export function useAccessUrl(ref: AttachmentRef): string {
  const [url, setUrl] = useState(() => cache.get(ref.attachment.id)?.url ?? ref.attachment.url);
  useEffect(() => {
    let live = true;
    void fetchAccessUrl(ref).then((resolved) => live && setUrl(resolved));
    return () => {
      live = false;
    };
    // The attachment id names the file; the other fields do not change for it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [ref.attachment.id]);
  return url;
}
