// The one query cache of the interface with the defaults and error rules that every
// screen shares.
import { MutationCache, QueryCache, QueryClient, type Query, type QueryKey } from "@tanstack/react-query";
import { toast } from "sonner";
import { ApiError, errorText } from "./command";
import { reportError } from "./telemetry";

// Screens under these keys show their failures in place or stay silent.
const QUIET_QUERY_KEYS = new Set([
  "engine",
  "engine-version",
  "engine-update",
  "app-update",
  "training-videos",
  "youtube-probe",
  "whats-new",
  "feedback",
  "schedule-flexibility",
]);

// Thrown by the solve flow when the pre-check stops a solve; it has its own display.
export function isPrecheckBlocked(error: unknown): boolean {
  return error instanceof Error && error.name === "PrecheckBlockedError";
}

// A record that was read before and is not found now has gone meanwhile (deleted, or
// cleared by the new school year, whose refresh reads every open screen again): the change
// that removed it was notified, and the screen that shows it says in place that it is
// gone. A record never found is still notified, unless its page says so in place.
function recordGone(error: unknown, query: Query<unknown, unknown, unknown, QueryKey>): boolean {
  if (!(error instanceof ApiError) || error.code !== "NOT_FOUND") return false;
  return query.state.data !== undefined || query.meta?.missingShownInPlace === true;
}

// The option of a query whose page shows its record missing in place (`MissingRecord`).
export const MISSING_SHOWN_IN_PLACE = { missingShownInPlace: true } as const;

export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: { retry: false, staleTime: 30_000, refetchOnWindowFocus: false },
      mutations: { retry: false },
    },
    queryCache: new QueryCache({
      onError: (error, query) => {
        const first = String(query.queryKey[0]);
        if (!(error instanceof ApiError)) reportError("JS_ERROR", error, { name: `query:${first}` });
        if (QUIET_QUERY_KEYS.has(first)) return;
        if (recordGone(error, query)) return;
        const text = errorText(error);
        toast.error(text, { id: `query-error:${text}` });
      },
    }),
    mutationCache: new MutationCache({
      onError: (error, _variables, _context, mutation) => {
        if (error instanceof ApiError || isPrecheckBlocked(error)) return;
        const first = mutation.options.mutationKey?.[0];
        reportError("JS_ERROR", error, { name: `mutation:${first === undefined ? "mutation" : String(first)}` });
      },
    }),
  });
}
