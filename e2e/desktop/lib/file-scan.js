// Searches a directory tree for secret strings, to prove that none was written to a file.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';

const MAX_FILE_BYTES = 64 * 1024 * 1024;

/** Paths of regular files under `roots` (except `skip`) that contain any of `needles`. */
export function filesContaining(roots, needles, { skip = [] } = {}) {
  const found = [];
  const patterns = needles.filter(Boolean).map((n) => Buffer.from(n));
  const visit = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (skip.some((s) => full === s || full.startsWith(`${s}${path.sep}`))) continue;
      if (entry.isDirectory()) visit(full);
      else if (entry.isFile() && statSync(full).size <= MAX_FILE_BYTES) {
        const bytes = readFileSync(full);
        if (patterns.some((p) => bytes.includes(p))) found.push(full);
      }
    }
  };
  for (const root of roots) visit(root);
  return found;
}
