// Whether the installed engine is known to be older than the first that fully handles soft
// blocked hours. An engine whose version cannot be read is not called old: the warning is
// only for what is known.
import { useQuery } from "@tanstack/react-query";
import { call } from "@/lib/command";
import { QueryKeys } from "@/lib/queryKeys";

const SOFT_HOURS_SINCE = [1, 0, 8];

export function olderThanSoftHours(version: string | null | undefined): boolean {
  const m = /(\d+)\.(\d+)\.(\d+)/.exec(version ?? "");
  if (!m) return false;
  const v = [Number(m[1]), Number(m[2]), Number(m[3])];
  for (let i = 0; i < 3; i++) if (v[i] !== SOFT_HOURS_SINCE[i]) return v[i] < SOFT_HOURS_SINCE[i];
  return false;
}

export function useOldEngine(): boolean {
  const version = useQuery({ queryKey: QueryKeys.engineVersion, queryFn: () => call<string | null>("engine_version"), staleTime: 60_000 });
  return olderThanSoftHours(version.data);
}
