import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("@/lib/bridge", () => ({ invoke: vi.fn() }));

import { invoke } from "@/lib/bridge";
import { ApiError, call, camelArgs, resetCommandFailures } from "@/lib/command";

const invokeMock = vi.mocked(invoke);

function telemetryCalls() {
  return invokeMock.mock.calls
    .filter(([cmd, args]) => cmd === "report_telemetry_event" && (args as Record<string, unknown>).eventType === "error")
    .map(([, args]) => args as Record<string, unknown>);
}

beforeEach(() => {
  invokeMock.mockReset();
  resetCommandFailures();
});

describe("argument names", () => {
  it.each([
    [{ schedule_id: 4, input: { class_id: 2 } }, { scheduleId: 4, input: { class_id: 2 } }],
    [{ time_limit_seconds: 60 }, { timeLimitSeconds: 60 }],
    [{ scheduleId: 1, class_subject_ids: [1, 2] }, { scheduleId: 1, classSubjectIds: [1, 2] }],
    [{ a_1: 2, x_Y: 3 }, { a_1: 2, x_Y: 3 }],
    [undefined, {}],
  ])("%j is sent as %j", (given, sent) => {
    expect(camelArgs(given as Record<string, unknown> | undefined)).toEqual(sent);
  });

  it("sends the rewritten arguments through the bridge", async () => {
    invokeMock.mockResolvedValue([1]);
    await expect(call("list_lessons", { class_id: 3 })).resolves.toEqual([1]);
    expect(invokeMock).toHaveBeenCalledWith("list_lessons", { classId: 3 });
  });
});

describe("failures", () => {
  it("turns an error object into an ApiError with the command's name", async () => {
    invokeMock.mockImplementation(async (cmd) => {
      if (cmd === "create_subject") throw { error_code: "FIELD_TOO_LONG", field: "name", details: { max: 50 } };
      return null;
    });
    const error = await call("create_subject", { input: {} }).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({
      name: "ApiError",
      code: "FIELD_TOO_LONG",
      field: "name",
      details: { max: 50 },
      command: "create_subject",
      message: "API error: FIELD_TOO_LONG (field: name)",
    });
  });

  it("passes any other rejection through unchanged", async () => {
    invokeMock.mockRejectedValue("invalid args `id` for command `get_teacher`");
    await expect(call("get_teacher", { id: "x" })).rejects.toBe("invalid args `id` for command `get_teacher`");
    expect(telemetryCalls()).toEqual([]);
  });

  it("records failures by the error-event rule", async () => {
    const failures: [string, string][] = [
      ["create_subject", "DUPLICATE"],
      ["create_subject", "DUPLICATE"], // second of the same command: nothing
      ["create_teacher", "DUPLICATE"], // another command: recorded
      ["update_teacher", "VALIDATION_FAILED"],
      ["update_teacher", "NOT_FOUND"],
      ["update_teacher", "FIELD_REQUIRED"],
      ["update_teacher", "FIELD_OUT_OF_RANGE"],
      ["solve_schedule", "SOLVER_TIMEOUT"],
      ["solve_schedule", "SOLVER_TIMEOUT"], // not DUPLICATE: recorded every time
      ["report_telemetry_event", "INTERNAL_ERROR"],
    ];
    for (const [command, code] of failures) {
      invokeMock.mockImplementation(async (cmd) => {
        if (cmd === command) throw { error_code: code };
        return null;
      });
      await call(command).catch(() => {});
    }
    expect(telemetryCalls().map((a) => [a.name, a.errorCode])).toEqual([
      ["create_subject", "DUPLICATE"],
      ["create_teacher", "DUPLICATE"],
      ["solve_schedule", "SOLVER_TIMEOUT"],
      ["solve_schedule", "SOLVER_TIMEOUT"],
    ]);
    expect(telemetryCalls()[0]).toMatchObject({ eventType: "error", meta: { command: "create_subject" } });
  });
});
