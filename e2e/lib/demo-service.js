// REST calls and the seeded demo accounts of a local chat service started by a test.
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';

/** One REST call; resolves to the answer body (null for 204) and throws on a failing status. */
export async function api(service, method, route, { token, body } = {}) {
  const response = await fetch(`${service.baseUrl}/api${route}`, {
    method,
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body ? JSON.stringify(body) : undefined,
  });
  if (!response.ok) throw new Error(`${method} ${route} answered ${response.status}`);
  return response.status === 204 ? null : response.json();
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
