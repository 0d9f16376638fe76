// The JavaScript heap of a playwright page, read over the DevTools protocol after a forced
// garbage collection, so the number is what the page keeps rather than when V8 last collected.

/** Resolves to { used, total } in bytes, plus `nodes` (DOM nodes alive in the page). */
export async function pageHeap(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send('HeapProfiler.collectGarbage');
    const { usedSize, totalSize } = await cdp.send('Runtime.getHeapUsage');
    await cdp.send('Performance.enable');
    const { metrics } = await cdp.send('Performance.getMetrics');
    const nodes = metrics.find((m) => m.name === 'Nodes')?.value ?? NaN;
    return { used: usedSize, total: totalSize, nodes };
  } finally {
    await cdp.detach().catch(() => {});
  }
}
