import { createHash, randomBytes } from 'node:crypto';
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
