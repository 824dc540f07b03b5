// A command that changes data: on success it refreshes the cache entries it affects (by
// their first elements) and shows its "toasts" text; on failure the error text.
//
// Every write of the interface goes through here, so this is also the one place that
// ignores a second activation of the same write while the first is still running (a
// double click, or Enter pressed twice): the mutation's pending flag reaches a button only
// after a render, and a second click comes sooner.
import { useMemo, useRef } from "react";
import { useMutation, useQueryClient, type MutateOptions, type QueryClient, type QueryKey, type UseMutationResult } from "@tanstack/react-query";
import { toast } from "sonner";
import i18next from "i18next";
import { ApiError, errorText } from "../command";

export interface CommandMutation<A, R> {
  key: QueryKey;
  run(args: A): Promise<R>;
  // Prefixes to refresh; `"all"` refreshes every query of the cache.
  refreshes: readonly QueryKey[] | "all";
  // The success text, given the answer; none shows nothing.
  success?: (result: R, args: A) => string | undefined;
  onSuccess?: (result: R, args: A) => void;
  // A write on one stored record, which may have been deleted elsewhere since the screen
  // read it (in another window, or by the new school year): whether this answer says the
  // record is gone. Then the lists are read again as after a success, the sentence says
  // the record no longer exists, and the editor that holds it closes (`closeWhenGone`).
  gone?: (error: ApiError, args: A) => boolean;
  // What is read again then, where more than after a success (the record that holds the
  // written one, and the lists that name it); the success's own by default.
  goneRefreshes?: readonly QueryKey[];
}

// The answer of an update or delete by id whose record no longer exists.
export const goneById = (error: ApiError) => error.code === "NOT_FOUND";

// The same answer to a command outside the mutations (a solve, a read).
export const answeredGone = (error: unknown) => error instanceof ApiError && goneById(error);

// Reads the cache entries under each prefix again; `"all"` reads every one.
function refreshAll(qc: QueryClient, refreshes: readonly QueryKey[] | "all") {
  if (refreshes === "all") void qc.invalidateQueries();
  else for (const queryKey of refreshes) void qc.invalidateQueries({ queryKey });
}

// A record the screen held turned out to be gone: the screen's lists are read again, so
// that it shows what is left, and one sentence says so, however many of the screen's reads
// and writes found it gone at once.
export function sayRecordGone(qc: QueryClient, refreshes: readonly QueryKey[] | "all") {
  refreshAll(qc, refreshes);
  toast.error(toastText("errors.recordGone"), { id: "record-gone" });
}

// The failures that said their record is gone, marked before the caller hears of them.
const goneFailures = new WeakSet<object>();

function isRecordGone(error: unknown): boolean {
  return typeof error === "object" && error !== null && goneFailures.has(error);
}

// The mutate options of an editor that closes when its own record turned out to be gone.
export function closeWhenGone(close: () => void) {
  return {
    onError: (error: unknown) => {
      if (isRecordGone(error)) close();
    },
  };
}

// The mutate options of an editor that closes after its write, or when its record was gone.
export function closeAfterWrite(close: () => void) {
  return { onSuccess: () => close(), ...closeWhenGone(close) };
}

export function useCommandMutation<A, R>(mutation: CommandMutation<A, R>): UseMutationResult<R, unknown, A> {
  const qc = useQueryClient();
  const refresh = () => refreshAll(qc, mutation.refreshes);
  const result = useMutation<R, unknown, A>({
    mutationKey: mutation.key,
    mutationFn: mutation.run,
    onSuccess: (answer, args) => {
      refresh();
      const text = mutation.success?.(answer, args);
      if (text) toast.success(text);
      mutation.onSuccess?.(answer, args);
    },
    onError: (error, args) => {
      if (error instanceof ApiError && mutation.gone?.(error, args)) {
        goneFailures.add(error);
        sayRecordGone(qc, mutation.goneRefreshes ?? mutation.refreshes);
        return;
      }
      toast.error(errorText(error));
    },
  });
  // The same arguments while a write with them runs: the running one answers for both.
  const running = useRef(new Map<string, Promise<R>>());
  const { mutateAsync } = result;
  const guarded = useMemo(() => {
    const once = (args: A): { promise: Promise<R>; repeat: boolean } => {
      const key = JSON.stringify(args ?? null);
      const pending = running.current.get(key);
      if (pending) return { promise: pending, repeat: true };
      const promise = mutateAsync(args);
      running.current.set(key, promise);
      promise.then(
        () => running.current.delete(key),
        () => running.current.delete(key),
      );
      return { promise, repeat: false };
    };
    return {
      mutateAsync: (args: A) => once(args).promise,
      mutate: (args: A, options?: MutateOptions<R, unknown, A>) => {
        const { promise, repeat } = once(args);
        if (repeat) return;
        const context = { client: qc, meta: undefined, mutationKey: mutation.key };
        promise.then(
          (answer) => {
            options?.onSuccess?.(answer, args, undefined, context);
            options?.onSettled?.(answer, null, args, undefined, context);
          },
          (error: unknown) => {
            options?.onError?.(error, args, undefined, context);
            options?.onSettled?.(undefined, error, args, undefined, context);
          },
        );
      },
    };
    // The key of a mutation is fixed for its hook.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [mutateAsync, qc]);
  return { ...result, ...guarded } as UseMutationResult<R, unknown, A>;
}

// Shorthand for a toast text of the catalogue.
export function toastText(key: string, values?: Record<string, unknown>): string {
  return String(i18next.t(key as never, values as never));
}
