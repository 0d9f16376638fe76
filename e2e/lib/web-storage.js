// Everything a page keeps in web storage, as one text to search for secrets.
export function dumpWebStorage(page) {
  return page.evaluate(async () => {
    const parts = [document.cookie];
    for (const storage of [localStorage, sessionStorage]) {
      for (let i = 0; i < storage.length; i += 1) parts.push(storage.key(i), storage.getItem(storage.key(i)));
    }
    const readDatabase = (name) =>
      new Promise((resolve) => {
        const request = indexedDB.open(name);
        request.onerror = () => resolve([]);
        request.onsuccess = async () => {
          const db = request.result;
          const values = [];
          for (const storeName of db.objectStoreNames) {
            values.push(
              await new Promise((done) => {
                const all = db.transaction(storeName).objectStore(storeName).getAll();
                all.onsuccess = () => done(JSON.stringify(all.result));
                all.onerror = () => done('');
              }),
            );
          }
          db.close();
          resolve(values);
        };
      });
    for (const { name } of await indexedDB.databases()) parts.push(...(await readDatabase(name)));
    return parts.join('\n');
  });
}

/** Collects the tokens the service hands out in its auth answers, as the page receives them. */
export function watchIssuedTokens(page) {
  const tokens = { access: [], refresh: [] };
  page.on('response', async (response) => {
    if (!/\/auth\/(register|login|refresh)$/.test(new URL(response.url()).pathname)) return;
    const body = await response.json().catch(() => null);
    if (body?.accessToken) tokens.access.push(body.accessToken);
    if (body?.refreshToken) tokens.refresh.push(body.refreshToken);
  });
  return tokens;
}
