// A command that changes data: on success it refreshes the cache entries it affects (by
// their first elements) and shows its "toasts" text; on failure the error text.
import { useMutation, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { toast } from "sonner";
import i18next from "i18next";
import { errorText } from "../command";

export interface CommandMutation<A, R> {
  key: QueryKey;
  run(args: A): Promise<R>;
  // Prefixes to refresh; `"all"` refreshes every query of the cache.
  refreshes: readonly QueryKey[] | "all";
  // The success text, given the answer; none shows nothing.
  success?: (result: R) => string | undefined;
  onSuccess?: (result: R, args: A) => void;
}

export function useCommandMutation<A, R>(mutation: CommandMutation<A, R>) {
  const qc = useQueryClient();
  return useMutation<R, unknown, A>({
    mutationKey: mutation.key,
    mutationFn: mutation.run,
    onSuccess: (result, args) => {
      if (mutation.refreshes === "all") void qc.invalidateQueries();
      else for (const queryKey of mutation.refreshes) void qc.invalidateQueries({ queryKey });
      const text = mutation.success?.(result);
      if (text) toast.success(text);
      mutation.onSuccess?.(result, args);
    },
    onError: (error) => {
      toast.error(errorText(error));
    },
  });
}

// Shorthand for a toast text of the catalogue.
export function toastText(key: string, values?: Record<string, unknown>): string {
  return String(i18next.t(key as never, values as never));
}
