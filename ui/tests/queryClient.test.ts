import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("@/lib/bridge", () => ({ invoke: vi.fn(async () => null) }));
vi.mock("sonner", () => ({ toast: { error: vi.fn() } }));

import { toast } from "sonner";
import { invoke } from "@/lib/bridge";
import { ApiError } from "@/lib/command";
import { createQueryClient, MISSING_SHOWN_IN_PLACE } from "@/lib/queryClient";
import { resetErrorReporting } from "@/lib/telemetry";
import i18next from "i18next";
import { initTexts } from "@/lib/i18n";

// The notifications word errors with the interface's own texts instance.
initTexts(i18next, "tr");
const errorEvents = () =>
  vi
    .mocked(invoke)
    .mock.calls.map(([, a]) => a as Record<string, unknown>)
    .filter((a) => a.eventType === "error");

beforeEach(() => {
  vi.mocked(toast.error).mockClear();
  vi.mocked(invoke).mockClear();
  resetErrorReporting();
});

async function fail(key: readonly unknown[], error: unknown) {
  const client = createQueryClient();
  await client.fetchQuery({ queryKey: key, queryFn: () => Promise.reject(error) }).catch(() => {});
}

describe("the query cache's error rules", () => {
  it("shows one notification id per text, so two failures with the same text show once", async () => {
    await fail(["in-force", "2026-01-05"], new ApiError("get_in_force", { error_code: "NOT_FOUND" }));
    await fail(["schedules"], new ApiError("list_schedules", { error_code: "NOT_FOUND" }));
    const calls = vi.mocked(toast.error).mock.calls;
    expect(calls.map(([text, o]) => [text, (o as { id: string }).id])).toEqual([
      ["Kayıt bulunamadı.", "query-error:Kayıt bulunamadı."],
      ["Kayıt bulunamadı.", "query-error:Kayıt bulunamadı."],
    ]);
    // A command error was recorded by the wrapper already.
    expect(errorEvents()).toEqual([]);
  });

  it("stays quiet when a record read before is not found any more, not when it never was", async () => {
    const client = createQueryClient();
    const key = ["duty-schedule", 5];
    await client.fetchQuery({ queryKey: key, queryFn: () => Promise.resolve({ id: 5 }) });
    await client.fetchQuery({ queryKey: key, queryFn: () => Promise.reject(new ApiError("get_duty_schedule", { error_code: "NOT_FOUND" })), staleTime: 0 }).catch(() => {});
    expect(client.getQueryState(key)?.status).toBe("error");
    expect(toast.error).not.toHaveBeenCalled();
    // Another failure of the same record is still told.
    await client.fetchQuery({ queryKey: key, queryFn: () => Promise.reject(new ApiError("get_duty_schedule", { error_code: "INTERNAL_ERROR" })), staleTime: 0 }).catch(() => {});
    expect(toast.error).toHaveBeenCalledTimes(1);
    await fail(["duty-schedule", 6], new ApiError("get_duty_schedule", { error_code: "NOT_FOUND" }));
    expect(vi.mocked(toast.error).mock.calls.map(([text]) => text)).toEqual(["Beklenmeyen bir hata oluştu.", "Kayıt bulunamadı."]);
  });

  it("stays quiet when a record's page shows it missing in place, even one never found", async () => {
    const client = createQueryClient();
    const missing = () => Promise.reject(new ApiError("get_schedule", { error_code: "NOT_FOUND" }));
    await client.fetchQuery({ queryKey: ["schedule", 99], queryFn: missing, meta: MISSING_SHOWN_IN_PLACE }).catch(() => {});
    expect(toast.error).not.toHaveBeenCalled();
    // Any other failure of such a page is still told.
    const broken = () => Promise.reject(new ApiError("get_schedule", { error_code: "INTERNAL_ERROR" }));
    await client.fetchQuery({ queryKey: ["schedule", 98], queryFn: broken, meta: MISSING_SHOWN_IN_PLACE }).catch(() => {});
    expect(vi.mocked(toast.error).mock.calls.map(([text]) => text)).toEqual(["Beklenmeyen bir hata oluştu."]);
  });

  it.each(["engine", "whats-new", "feedback", "schedule-flexibility", "youtube-probe"])(
    "keeps %s quiet but still records a script error",
    async (first) => {
      await fail([first, 1], new TypeError("x is undefined"));
      expect(toast.error).not.toHaveBeenCalled();
      expect(errorEvents()).toMatchObject([{ errorCode: "JS_ERROR", name: `query:${first}` }]);
    },
  );

  it("words a plain text rejection as unexpected", async () => {
    await fail(["teachers"], "Command list_teachers not found");
    expect(vi.mocked(toast.error).mock.calls[0][0]).toBe("Beklenmeyen bir hata.");
    expect(errorEvents()).toMatchObject([{ errorCode: "JS_ERROR", name: "query:teachers" }]);
  });

  it("records failing mutations that are not command errors, by their key", async () => {
    const client = createQueryClient();
    const run = (key: string[] | undefined, error: unknown) =>
      client
        .getMutationCache()
        .build(client, { mutationKey: key, mutationFn: () => Promise.reject(error) })
        .execute(undefined)
        .catch(() => {});
    await run(["teachers"], new Error("a"));
    await run(undefined, new Error("b"));
    await run(["teachers"], new ApiError("create_teacher", { error_code: "DUPLICATE" }));
    const pre = new Error("blocked");
    pre.name = "PrecheckBlockedError";
    await run(["solve"], pre);
    expect(errorEvents().map((e) => e.name)).toEqual(["mutation:teachers", "mutation:mutation"]);
    expect(toast.error).not.toHaveBeenCalled();
  });
});
