import { createCipheriv, createDecipheriv, createHash, randomBytes } from 'node:crypto';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

/**
 * Reads a random key kept in the data directory, creating it on first start.
 * Nothing is built in: every data directory gets its own keys.
 */
export function loadOrCreateKey(dataDir: string, fileName: string): Buffer {
  const file = join(dataDir, fileName);
  if (existsSync(file)) {
    const key = Buffer.from(readFileSync(file, 'utf8').trim(), 'base64url');
    if (key.length >= 32) return key;
  }
  const key = randomBytes(32);
  writeFileSync(file, key.toString('base64url') + '\n', { mode: 0o600 });
  return key;
}

/** An opaque random token (refresh tokens, handoff codes). */
export const randomToken = (bytes = 32): string => randomBytes(bytes).toString('base64url');

/** Tokens and codes are stored only as this hash. */
export const hashToken = (token: string): string => createHash('sha256').update(token).digest('hex');

const sealingKey = (token: string): Buffer => createHash('sha256').update('korvath-seal:').update(token).digest();

/**
 * Encrypts `secret` so that only a holder of `token` can read it back (AES-256-GCM under a key
 * derived from the token). The database keeps only the sealed form and the token's hash.
 */
export function sealWithToken(token: string, secret: string): string {
  const iv = randomBytes(12);
  const cipher = createCipheriv('aes-256-gcm', sealingKey(token), iv);
  const data = Buffer.concat([cipher.update(secret, 'utf8'), cipher.final()]);
  return [iv, cipher.getAuthTag(), data].map((part) => part.toString('base64url')).join('.');
}

/** The secret sealed for `token`, or null when the token does not open it. */
export function openWithToken(token: string, sealed: string): string | null {
  const [iv, tag, data] = sealed.split('.').map((part) => Buffer.from(part, 'base64url'));
  if (!iv || !tag || !data) return null;
  try {
    const decipher = createDecipheriv('aes-256-gcm', sealingKey(token), iv);
    decipher.setAuthTag(tag);
    return Buffer.concat([decipher.update(data), decipher.final()]).toString('utf8');
  } catch {
    return null;
  }
}
