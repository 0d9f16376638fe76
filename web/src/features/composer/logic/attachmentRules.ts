import { getCurrentLocale, translateIn, type Locale } from '../../../core/i18n';
/** A file waiting under the composer until it is sent. */
export interface PendingAttachment {
  id: string;
  file: File;
  /** Local object URL for images, else null. */
  previewUrl: string | null;
  objectKey: string | null;
  publicUrl: string | null;
  status: 'pending' | 'uploading' | 'uploaded' | 'error';
  error: string | null;
}

export const MAX_ATTACHMENTS = 5;
export const MAX_ATTACHMENT_BYTES = 26214400;

export type RejectReason = 'file' | 'count';

export interface AdmitResult {
  accepted: File[];
  /** Files refused, in order, each with the rule that refused it. */
  rejected: Array<{ file: File; reason: RejectReason }>;
}

/** Which of `files` fit: a name, 1 byte to 25 MiB, and a free place among the five. */
export function admitFiles(files: readonly File[], currentCount: number): AdmitResult {
  let free = Math.max(0, MAX_ATTACHMENTS - currentCount);
  const accepted: File[] = [];
  const rejected: AdmitResult['rejected'] = [];
  for (const file of files) {
    const valid = file.name.trim() !== '' && file.size > 0 && file.size <= MAX_ATTACHMENT_BYTES;
    if (!valid) rejected.push({ file, reason: 'file' });
    else if (free <= 0) rejected.push({ file, reason: 'count' });
    else {
      accepted.push(file);
      free--;
    }
  }
  return { accepted, rejected };
}

/**
 * One toast for an addition, naming the rule that refused the files: the per-file limit, the
 * per-message count, or both.
 */
export function rejectionText(rejected: AdmitResult['rejected'], locale: Locale = getCurrentLocale()): string | null {
  if (rejected.length === 0) return null;
  const bySize = rejected.some((r) => r.reason === 'file');
  const byCount = rejected.some((r) => r.reason === 'count');
  return [
    translateIn(locale, 'chat.attachment.rejected', { count: rejected.length }),
    bySize ? translateIn(locale, 'chat.attachment.limitPerFile') : null,
    byCount ? translateIn(locale, 'chat.attachment.limitPerMessage', { count: MAX_ATTACHMENTS }) : null,
  ]
    .filter(Boolean)
    .join(' ');
}

const TYPES_BY_EXTENSION: Record<string, string> = {
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  png: 'image/png',
  webp: 'image/webp',
  gif: 'image/gif',
  pdf: 'application/pdf',
};

export function contentTypeOf(file: Pick<File, 'name' | 'type'>): string {
  if (file.type) return file.type;
  const extension = /\.([^.]+)$/.exec(file.name)?.[1]?.toLowerCase() ?? '';
  return TYPES_BY_EXTENSION[extension] ?? 'application/octet-stream';
}

export const isImageFile = (file: Pick<File, 'name' | 'type'>): boolean => contentTypeOf(file).startsWith('image/');

export function formatFileSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / 1048576).toFixed(1)} MB`;
}
