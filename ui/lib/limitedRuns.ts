// Runs one call per item with at most `limit` of them in flight, and answers once every call
// has settled with how many failed. A bulk action over a few hundred cells then keeps the
// native side's few connections free for the screen's own reads.
export const BULK_IN_FLIGHT = 4;

export async function runLimited<T>(
  items: readonly T[],
  run: (item: T) => Promise<unknown>,
  limit: number = BULK_IN_FLIGHT,
): Promise<{ failed: number }> {
  let next = 0;
  let failed = 0;
  const worker = async () => {
    while (next < items.length) {
      const item = items[next++];
      try {
        await run(item);
      } catch {
        failed += 1;
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(Math.max(1, limit), items.length) }, worker));
  return { failed };
}
