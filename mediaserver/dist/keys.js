import { randomBytes } from 'node:crypto';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
export const KEYS_FILE = 'media-keys.json';
/**
 * Reads the key pair from the data directory, creating a random one on first start. There is
 * never a built-in key: a fresh data directory always gets its own.
 */
export function loadOrCreateKeys(dataDir) {
    mkdirSync(dataDir, { recursive: true, mode: 0o700 });
    const file = join(dataDir, KEYS_FILE);
    if (existsSync(file)) {
        const parsed = JSON.parse(readFileSync(file, 'utf8'));
        if (typeof parsed.apiKey !== 'string' || typeof parsed.apiSecret !== 'string' || parsed.apiSecret.length < 32) {
            throw new Error(`${file} does not hold a usable key pair; remove it to generate a new one`);
        }
        return { apiKey: parsed.apiKey, apiSecret: parsed.apiSecret };
    }
    const keys = {
        apiKey: `API${randomBytes(9).toString('base64url')}`,
        apiSecret: randomBytes(32).toString('base64url'),
    };
    writeFileSync(file, JSON.stringify(keys, null, 2) + '\n', { mode: 0o600, flag: 'wx' });
    chmodSync(file, 0o600);
    return keys;
}
//# sourceMappingURL=keys.js.map