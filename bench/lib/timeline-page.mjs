// Waiting on the web client's message list from a playwright page.

/** Waits until the list's height and scroll position hold still for a quarter second. */
export async function waitUntilListSettled(page, timeout = 30000) {
  await page.waitForFunction(() => new Promise((resolve) => {
    const list = document.querySelector('.message-list');
    const inner = document.querySelector('.message-list-inner');
    if (!list || !inner) return resolve(false);
    const before = [inner.offsetHeight, list.scrollTop];
    setTimeout(() => resolve(inner.offsetHeight === before[0] && list.scrollTop === before[1]), 250);
  }), null, { timeout, polling: 100 });
}

/** Clicks a channel in the sidebar and waits for its first rows and a still list. */
export async function openChannel(page, name, timeout = 30000) {
  await page.locator(`.channel-row[data-channel-name="${name}"]`).click({ timeout });
  await page.locator('.message-row').first().waitFor({ timeout });
  await waitUntilListSettled(page, timeout);
}
