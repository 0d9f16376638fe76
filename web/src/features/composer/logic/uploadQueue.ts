import type { UploadSession, UploadSessionRequest } from '../../../core/api/types';
import { contentTypeOf, type PendingAttachment } from './attachmentRules';

export interface UploadSteps {
  createSession(body: UploadSessionRequest): Promise<UploadSession>;
  upload(session: UploadSession, file: File): Promise<void>;
  patch(id: string, fields: Partial<PendingAttachment>): void;
  /** The text to show for a failed upload. */
  errorText(error: unknown): string;
}

export class AttachmentUploadError extends Error {
  constructor(
    readonly attachmentId: string,
    message: string,
  ) {
    super(message);
    this.name = 'AttachmentUploadError';
  }
}

export interface UploadedAttachment {
  objectKey: string;
  fileName: string;
}

/**
 * Uploads the entries one after the other. An entry uploaded by an earlier try keeps its key and
 * is not sent again, so a retry after a failure resumes at the failed file.
 */
export async function uploadInOrder(
  entries: readonly PendingAttachment[],
  steps: UploadSteps,
): Promise<UploadedAttachment[]> {
  const done: UploadedAttachment[] = [];
  for (const entry of entries) {
    if (entry.objectKey) {
      done.push({ objectKey: entry.objectKey, fileName: entry.file.name });
      continue;
    }
    steps.patch(entry.id, { status: 'uploading', error: null });
    try {
      const session = await steps.createSession({
        fileName: entry.file.name,
        contentType: contentTypeOf(entry.file),
        size: entry.file.size,
      });
      await steps.upload(session, entry.file);
      steps.patch(entry.id, {
        status: 'uploaded',
        objectKey: session.objectKey,
        publicUrl: session.publicUrl ?? null,
        error: null,
      });
      done.push({ objectKey: session.objectKey, fileName: entry.file.name });
    } catch (error) {
      const text = steps.errorText(error);
      steps.patch(entry.id, { status: 'error', error: text });
      throw new AttachmentUploadError(entry.id, text);
    }
  }
  return done;
}
