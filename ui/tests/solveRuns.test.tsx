// The solve flow against a scripted native side: what each answer of the solve commands
// leaves in the version's solve state and which commands follow.
import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("@/lib/bridge", () => ({ invoke: vi.fn() }));

import { QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { invoke } from "@/lib/bridge";
import { prefs, resetPrefsMemory } from "@/lib/prefs";
import { createQueryClient } from "@/lib/queryClient";
import { resetSolveStates, solveState } from "@/screens/schedules/solve/solveStore";
import { useSolveFlow } from "@/screens/schedules/solve/useSolveFlow";

const invokeMock = vi.mocked(invoke);
const ID = 7;

type Answer = unknown | ((args: Record<string, unknown>) => unknown);
function script(answers: Record<string, Answer>) {
  invokeMock.mockImplementation(async (cmd: string, args?: unknown) => {
    const a = answers[cmd];
    const value = typeof a === "function" ? (a as (x: Record<string, unknown>) => unknown)((args ?? {}) as Record<string, unknown>) : a;
    if (value instanceof Promise) return value;
    if (value && typeof value === "object" && "error_code" in value) throw value;
    return value ?? null;
  });
}
const sent = (cmd: string) => invokeMock.mock.calls.filter(([c]) => c === cmd).map(([, a]) => a as Record<string, unknown>);

function nativeBase(engine = "1.0.14.1", cores = 8) {
  return { engine_version: engine, machine_info: { cpu_cores: cores }, get_soft_hours_used: [], report_telemetry_event: null };
}

function mount() {
  const client = createQueryClient();
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  const hook = renderHook(() => useSolveFlow(ID), { wrapper });
  return hook;
}

async function ready(hook: ReturnType<typeof mount>) {
  await waitFor(() => expect(sent("engine_version").length + sent("machine_info").length).toBeGreaterThanOrEqual(2));
  await waitFor(() => expect(hook.result.current.engineMissing).toBe(false));
}

beforeEach(() => {
  invokeMock.mockReset();
  resetSolveStates();
  resetPrefsMemory();
});

describe("a stop", () => {
  it("pressed while the pre-check runs keeps the solve from starting", async () => {
    let finishPrecheck: (v: unknown) => void = () => {};
    script({ ...nativeBase(), precheck_schedule: () => new Promise((r) => (finishPrecheck = r)), cancel_solve: null, solve_schedule: 5 });
    const hook = mount();
    await ready(hook);
    let run: Promise<void> = Promise.resolve();
    act(() => void (run = hook.result.current.solve(null)));
    await waitFor(() => expect(sent("precheck_schedule")).toHaveLength(1));
    await act(() => hook.result.current.cancel());
    await act(async () => {
      finishPrecheck([]);
      await run;
    });
    expect(sent("solve_schedule")).toEqual([]);
    expect(solveState(ID).running).toBeNull();
  });
});

describe("a full solve", () => {
  it("sends the stored minutes as seconds, and a soft time-out after a long run offers at most 10 minutes", async () => {
    script({ ...nativeBase(), precheck_schedule: [], solve_schedule: { error_code: "SOLVER_SOFT_TIMEOUT" } });
    const hook = mount();
    await ready(hook);
    prefs.solverTimeLimitMin.write(7);
    await act(() => hook.result.current.solve(null));
    expect(sent("solve_schedule")[0].timeLimitSeconds).toBe(420);
    expect(solveState(ID).timeoutOffer).toEqual({ scope: null, force: false, soft: true, minutes: 7 });
    prefs.solverTimeLimitMin.write(15);
    await act(() => hook.result.current.solve({ kind: "fill_unplaced" }, true));
    expect(sent("precheck_schedule")).toHaveLength(1); // forced: no pre-check
    expect(solveState(ID).timeoutOffer).toEqual({ scope: { kind: "fill_unplaced" }, force: true, soft: true, minutes: 10 });
  });

  it.each([
    ["1.0.14.1", null, { scope: null }],
    ["1.0.6", null, null],
    ["1.0.6", { kind: "fill_unplaced" as const }, null],
  ])("with engine %s and scope %j after no solution offers %j", async (engine, scope, offer) => {
    script({ ...nativeBase(engine), precheck_schedule: [], solve_schedule: { error_code: "SOLVER_NO_SOLUTION" } });
    const hook = mount();
    await ready(hook);
    await act(() => hook.result.current.solve(scope));
    expect(solveState(ID).partialOffer).toEqual(offer);
  });

  it("stores the pre-check's findings and stops before the engine", async () => {
    script({ ...nativeBase(), precheck_schedule: [{ kind: "no_lessons" }], solve_schedule: 1 });
    const hook = mount();
    await ready(hook);
    await act(() => hook.result.current.solve(null));
    expect(solveState(ID).block).toEqual({ findings: [{ kind: "no_lessons" }], scope: null });
    expect(sent("solve_schedule")).toEqual([]);
    const event = sent("report_telemetry_event").find((e) => e.eventType === "precheck");
    expect(event).toMatchObject({ status: "blocked", meta: { count: 1, kinds: ["no_lessons"], scope: "full" } });
  });

  it("keeps the soft hours a successful solve used", async () => {
    const soft = [{ kind: "soft_hour_used", hours: [1, 2], focus: { view: "class", entity_id: 1, hours: [1] } }];
    script({ ...nativeBase(), precheck_schedule: [], solve_schedule: 12, get_soft_hours_used: soft });
    const hook = mount();
    await ready(hook);
    await act(() => hook.result.current.solve(null));
    expect(solveState(ID).softUsed).toEqual(soft);
  });
});

describe("the low-core warning", () => {
  it("is given once, before the first solve from the button on a machine of fewer than 4 cores", async () => {
    script({ ...nativeBase("1.0.14.1", 2), precheck_schedule: [], solve_schedule: 3 });
    const hook = mount();
    await ready(hook);
    await waitFor(() => expect(sent("machine_info")).toHaveLength(1));
    await act(() => hook.result.current.solve(null, false, false));
    expect(prefs.lowCoreWarned.read()).toBe(false);
    await act(() => hook.result.current.solve(null, false, true));
    expect(prefs.lowCoreWarned.read()).toBe(true);
  });
});

describe("a compaction", () => {
  it.each([
    [0, 0, false],
    [4, 1, true],
    [4, 4, true],
  ])("with %i gaps before and %i after keeps a result: %s", async (before, after, kept) => {
    const stats = { gaps_before: before, gaps_after: after, moved_hours: 2, moved_lessons: 1, optimal: true };
    script({ ...nativeBase(), solve_schedule_compact: { lessons: [], stats } });
    const hook = mount();
    await ready(hook);
    await act(() => hook.result.current.compact());
    expect(solveState(ID).compactResult !== null).toBe(kept);
    const event = sent("report_telemetry_event").find((e) => e.eventType === "compact");
    expect(event?.status).toBe(before === 0 ? "no_gaps" : after < before ? "reduced" : "unchanged");
  });
});
