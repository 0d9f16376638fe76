import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { signIn } from './lib/auth-flow.js';
import { startChatService } from './lib/chat-service.js';
import { launchBrowser } from './browser/lib/browser.js';
const service = await startChatService();
try {
  const file = path.join(service.dataDir, 'demo-accounts.json');
  while (!existsSync(file)) await new Promise((r) => setTimeout(r, 100));
  await new Promise((r) => setTimeout(r, 300));
  const accounts = JSON.parse(readFileSync(file, 'utf8'));
  const browser = await launchBrowser();
  const page = await (await browser.newContext({ viewport: { width: 1440, height: 900 } })).newPage();
  page.on('console', (m) => console.log('console:', m.text()));
  await page.goto(`${service.baseUrl}/?lang=en`);
  await signIn(page, accounts.find((a) => a.username === 'aylin'));
  await page.locator('.channel-row[data-channel-name="general"]').click();
  await page.locator('.message-row').first().waitFor();
  await page.waitForTimeout(1000);
  const snap = () => page.locator('.message-list').evaluate((el) => {
    const top = el.getBoundingClientRect().top;
    const rows = [...el.querySelectorAll('.message-row')];
    const first = rows.find((r) => r.getBoundingClientRect().bottom > top + 60);
    return { scrollTop: el.scrollTop, scrollHeight: el.scrollHeight, n: rows.length, first: first?.dataset.messageId.slice(0, 8), y: first?.getBoundingClientRect().top, text: first?.innerText.slice(0, 40) };
  });
  console.log('start', await snap());
  console.log('at40', await page.locator('.message-list').evaluate((el) => { el.scrollTop = 40; const top = el.getBoundingClientRect().top; const rows = [...el.querySelectorAll('.message-row')]; const f = rows.find((r) => r.getBoundingClientRect().bottom > top + 60); return { first: f?.dataset.messageId.slice(0, 8), y: f?.getBoundingClientRect().top, n: rows.length, ids: rows.map((r) => r.dataset.messageId.slice(0, 4)).join(',') }; }));
  for (let i = 0; i < 8; i++) { await page.waitForTimeout(250); console.log(i, await snap()); }
  await browser.close();
} finally {
  await service.stop();
}
