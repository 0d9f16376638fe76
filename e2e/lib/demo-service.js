// REST calls, accounts made over REST, and the seeded demo accounts of a local chat service
// started by a test.
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';

/** One REST call; resolves to the answer body (null when empty) and throws on a failing status. */
export async function api(service, method, route, { token, body } = {}) {
  const response = await fetch(`${service.baseUrl}/api${route}`, {
    method,
    headers: {
      ...(body !== undefined ? { 'Content-Type': 'application/json' } : {}),
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: body !== undefined ? JSON.stringify(body) : undefined,
    signal: AbortSignal.timeout(10000),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${route} answered ${response.status}: ${text}`);
  return text ? JSON.parse(text) : null;
}

/** Registers `account` straight through the service, accepting every agreement it requires. */
export async function registerThroughApi(service, account) {
  const { documents } = await api(service, 'GET', '/legal/catalog');
  const acceptedLegalDocuments = documents
    .filter((d) => d.requiredForRegistration)
    .map((d) => ({ slug: d.slug, version: d.version }));
  return api(service, 'POST', '/auth/register', { body: { ...account, acceptedLegalDocuments } });
}

/** The seeded accounts; the service writes them just after it starts answering. */
export async function demoAccounts(service) {
  const file = path.join(service.dataDir, 'demo-accounts.json');
  for (let tries = 0; tries < 100; tries += 1) {
    if (existsSync(file)) {
      try {
        return JSON.parse(readFileSync(file, 'utf8'));
      } catch {
        // Still being written.
      }
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`${file} did not appear`);
}
