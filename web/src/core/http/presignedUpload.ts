import axios from 'axios';
import { endpoints } from '../config';
import { t } from '../i18n';
import { platform } from '../platform';

/** What an upload-session endpoint answers. */
export interface PresignedUploadTarget {
  uploadUrl: string;
  fields: Record<string, string>;
}

const TEXT_UNREACHABLE = 'storage.unreachable';
const TEXT_NOT_READY = 'storage.notReady';
const TEXT_TOO_LARGE = 'storage.tooLarge';

/** Carries the text to show, in the interface language of the moment it failed. */
export class UploadError extends Error {
  constructor(key: string, params?: Record<string, unknown>) {
    super(t(key, params));
    this.name = 'UploadError';
  }
}

/**
 * Storage targets get the file and the signed fields only: a client of its own, without the
 * session's bearer token, and every answer status handed back for the mapping below.
 */
export const storageHttp = axios.create({ validateStatus: () => true });

async function uploadThroughForm(target: PresignedUploadTarget, file: File): Promise<void> {
  const form = new FormData();
  for (const [name, value] of Object.entries(target.fields ?? {})) form.append(name, value);
  form.append('file', file, file.name);

  let status: number;
  try {
    status = (await storageHttp.post(target.uploadUrl, form)).status;
  } catch {
    throw new UploadError(TEXT_UNREACHABLE);
  }
  if (status >= 200 && status < 300) return;
  if (status === 404) throw new UploadError(TEXT_NOT_READY);
  if (status === 413) throw new UploadError(TEXT_TOO_LARGE);
  throw new UploadError('storage.uploadFailed', { status });
}

/** The host's own uploader (the desktop shell's); 'unsupported' leaves the job to the form. */
async function uploadThroughHost(target: PresignedUploadTarget, file: File): Promise<'uploaded' | 'unsupported'> {
  try {
    return await platform.upload.presignedPost({ url: target.uploadUrl, fields: target.fields ?? {}, file });
  } catch {
    throw new UploadError(TEXT_UNREACHABLE);
  }
}

/**
 * Stores `file` at a pre-signed target. The caller then names the session's `objectKey` in its
 * create or finalize call. Fails with an UploadError whose message is the text to show.
 */
export async function uploadToPresignedTarget(target: PresignedUploadTarget, file: File): Promise<void> {
  // Refused before anything is read or sent: the storage would answer 413 after the whole body.
  if (file.size > endpoints.uploadMaxBytes) throw new UploadError(TEXT_TOO_LARGE);
  if ((await uploadThroughHost(target, file)) === 'uploaded') return;
  await uploadThroughForm(target, file);
}
