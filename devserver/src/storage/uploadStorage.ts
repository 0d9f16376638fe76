import { createHmac, randomUUID, timingSafeEqual } from 'node:crypto';
import { createReadStream, existsSync, mkdirSync, renameSync, rmSync, statSync } from 'node:fs';
import { createWriteStream } from 'node:fs';
import { dirname, join, resolve, sep } from 'node:path';
import { Transform, type Readable } from 'node:stream';
import { pipeline } from 'node:stream/promises';
import type { Db } from '../db/database.js';
import { deleteUpload, findUpload, insertUpload, markUploadStored, type UploadRow } from '../domain/uploads.js';
import { badRequest } from '../http/errors.js';
import { hasControlCharacter } from '../http/validate.js';

/** What an upload is for; each has its own size ceiling. */
export const UPLOAD_LIMITS = {
  attachment: 25 * 1024 * 1024,
  avatar: 8 * 1024 * 1024,
  'server-icon': 8 * 1024 * 1024,
  'server-background': 10 * 1024 * 1024,
} as const;
export type UploadPurpose = keyof typeof UPLOAD_LIMITS;
export const MAX_UPLOAD_BYTES = Math.max(...Object.values(UPLOAD_LIMITS));

export interface UploadPolicy {
  key: string;
  contentType: string;
  maxSize: number;
  expiresAt: string;
}

const POLICY_LIFETIME_MS = 60 * 60 * 1000;
const CONTENT_TYPE = /^[a-z0-9][a-z0-9!#$&^_.+-]{0,63}\/[a-z0-9][a-z0-9!#$&^_.+-]{0,126}$/i;

export class PayloadTooLarge extends Error {}
/** The object key already holds its file, or another upload to it is running. */
export class AlreadyUploaded extends Error {}

const OBJECT_KEY = /^[a-z-]{1,32}\/[0-9a-f-]{36}\/[A-Za-z0-9._-]{1,100}$/;

/** Whether the text has the form of a key this storage hands out. */
export const isObjectKey = (text: string) => OBJECT_KEY.test(text);

/**
 * The service's own stand-in for a pre-signed POST object store: it hands out signed
 * policies, accepts uploads that match them, and serves the stored files.
 */
export class UploadStorage {
  readonly root: string;
  /** Keys whose upload is being written right now; a key takes one upload only. */
  private readonly writing = new Set<string>();

  constructor(
    private readonly db: Db,
    dataDir: string,
    private readonly key: Buffer,
    private readonly origin: string,
  ) {
    this.root = join(dataDir, 'storage');
    mkdirSync(this.root, { recursive: true });
  }

  /** The storage area can be removed under a running service; uploads then answer 404. */
  available(): boolean {
    return existsSync(this.root);
  }

  publicUrl(objectKey: string): string {
    return `${this.origin}/storage/files/${objectKey.split('/').map(encodeURIComponent).join('/')}`;
  }

  createSession(input: {
    ownerId: string;
    purpose: UploadPurpose;
    scopeId?: string;
    fileName: unknown;
    contentType: unknown;
    size: unknown;
  }) {
    const { fileName, contentType, size } = input;
    if (typeof fileName !== 'string' || !fileName.trim() || fileName.length > 255 || hasControlCharacter(fileName)) {
      throw badRequest('messages.attachment_file_name_invalid', 'The file name is not valid.');
    }
    if (typeof contentType !== 'string' || !CONTENT_TYPE.test(contentType)) {
      throw badRequest('messages.attachment_upload_invalid', 'The content type is not valid.');
    }
    const limit = UPLOAD_LIMITS[input.purpose];
    if (typeof size !== 'number' || !Number.isInteger(size) || size < 1 || size > limit) {
      throw badRequest('messages.attachment_upload_invalid', `The file must be between 1 byte and ${limit} bytes.`, {
        maxBytes: limit,
      });
    }
    const objectKey = `${input.purpose}/${randomUUID()}/${safeFileName(fileName)}`;
    const policy: UploadPolicy = {
      key: objectKey,
      contentType: contentType.toLowerCase(),
      maxSize: size,
      expiresAt: new Date(Date.now() + POLICY_LIFETIME_MS).toISOString(),
    };
    insertUpload(this.db, {
      object_key: objectKey,
      owner_id: input.ownerId,
      purpose: input.purpose,
      scope_id: input.scopeId ?? null,
      file_name: fileName.trim(),
      content_type: policy.contentType,
      max_size: size,
    });
    const encoded = Buffer.from(JSON.stringify(policy)).toString('base64url');
    return {
      uploadUrl: `${this.origin}/storage/uploads`,
      // Form fields in the order they must be posted; the file follows them.
      fields: { key: objectKey, 'Content-Type': policy.contentType, policy: encoded, signature: this.sign(encoded) },
      objectKey,
      publicUrl: this.publicUrl(objectKey),
    };
  }

  private sign(encodedPolicy: string): string {
    return createHmac('sha256', this.key).update(encodedPolicy).digest('hex');
  }

  /** Reads the posted form fields; null unless the policy is ours, unexpired and matches them. */
  verify(fields: Record<string, string>): UploadPolicy | null {
    const { policy: encoded, signature } = fields;
    if (!encoded || !signature || !/^[0-9a-f]{64}$/.test(signature)) return null;
    const expected = Buffer.from(this.sign(encoded), 'hex');
    if (!timingSafeEqual(expected, Buffer.from(signature, 'hex'))) return null;
    let policy: UploadPolicy;
    try {
      policy = JSON.parse(Buffer.from(encoded, 'base64url').toString('utf8'));
    } catch {
      return null;
    }
    if (fields.key !== policy.key || (fields['Content-Type'] ?? '').toLowerCase() !== policy.contentType) return null;
    if (Date.parse(policy.expiresAt) <= Date.now()) return null;
    const row = findUpload(this.db, policy.key);
    if (!row || row.stored_at) return null;
    return policy;
  }

  /**
   * Streams a file into place, once per key; fails with PayloadTooLarge past the policy's size and
   * with AlreadyUploaded when the key has its file or is being written.
   */
  async store(policy: UploadPolicy, file: Readable): Promise<number> {
    if (this.writing.has(policy.key) || findUpload(this.db, policy.key)?.stored_at) throw new AlreadyUploaded();
    this.writing.add(policy.key);
    try {
      return await this.write(policy, file);
    } finally {
      this.writing.delete(policy.key);
    }
  }

  private async write(policy: UploadPolicy, file: Readable): Promise<number> {
    const target = this.pathFor(policy.key);
    mkdirSync(dirname(target), { recursive: true });
    const partial = `${target}.${randomUUID()}.part`;
    let written = 0;
    const counter = new Transform({
      transform(chunk: Buffer, _encoding, callback) {
        written += chunk.length;
        callback(written > policy.maxSize ? new PayloadTooLarge() : null, chunk);
      },
    });
    try {
      await pipeline(file, counter, createWriteStream(partial, { mode: 0o600 }));
    } catch (error) {
      rmSync(partial, { force: true });
      throw error;
    }
    renameSync(partial, target);
    markUploadStored(this.db, policy.key, written);
    return written;
  }

  /** A stored upload, or undefined when the key is unknown or nothing was uploaded. */
  find(objectKey: string): UploadRow | undefined {
    const row = findUpload(this.db, objectKey);
    return row?.stored_at && existsSync(this.pathFor(objectKey)) ? row : undefined;
  }

  /** Withdraws stored files: their keys stop resolving and the bytes are removed. */
  discard(objectKeys: readonly string[]): void {
    for (const key of objectKeys) {
      deleteUpload(this.db, key);
      rmSync(this.pathFor(key), { force: true });
    }
  }

  open(row: UploadRow) {
    const path = this.pathFor(row.object_key);
    return { stream: createReadStream(path), size: statSync(path).size };
  }

  /** Keys come from our own signed policies, yet the path is still kept inside the storage area. */
  private pathFor(objectKey: string): string {
    const objects = resolve(this.root, 'objects');
    const path = resolve(objects, objectKey);
    if (!path.startsWith(objects + sep)) throw badRequest('messages.attachment_upload_invalid', 'Invalid object key.');
    return path;
  }
}

function safeFileName(name: string): string {
  const cleaned = name
    .trim()
    .replace(/[^A-Za-z0-9._-]+/g, '_')
    .replace(/^[._]+/, '')
    .slice(-100);
  return cleaned || 'file';
}
