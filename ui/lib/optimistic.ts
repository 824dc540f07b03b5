// A change shown in the cache before the native side has stored it: the cached value takes
// the new form at once and gets its old form back when the write fails. A later change that
// has already replaced the value is not undone by an earlier one's failure.
import type { QueryClient, QueryKey } from "@tanstack/react-query";

export async function optimisticWrite<V, R>(
  qc: QueryClient,
  key: QueryKey,
  change: (old: V) => V,
  write: () => Promise<R>,
): Promise<R> {
  const before = qc.getQueryData<V>(key);
  // What the cache holds after the change, which need not be the object given to it.
  const shown = before === undefined ? undefined : qc.setQueryData<V>(key, change(before));
  try {
    return await write();
  } catch (error) {
    if (shown !== undefined && qc.getQueryData<V>(key) === shown) qc.setQueryData<V>(key, before);
    throw error;
  }
}
