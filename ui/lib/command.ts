// The command wrapper: every screen reaches the native side through `call`. It rewrites
// top-level argument names to camelCase, turns an error object into an ApiError and records
// the failure as a usage event; `errorText` turns any failure into the sentence shown.
import i18next, { type i18n as I18n } from "i18next";
import { invoke } from "./bridge";
import { send } from "./telemetry";

export interface NativeError {
  error_code: string;
  field?: string;
  details?: unknown;
}

export class ApiError extends Error {
  readonly code: string;
  readonly field?: string;
  readonly details?: unknown;
  readonly command: string;

  constructor(command: string, error: NativeError) {
    super(`API error: ${error.error_code}${error.field !== undefined ? ` (field: ${error.field})` : ""}`);
    this.name = "ApiError";
    this.code = error.error_code;
    this.field = error.field;
    this.details = error.details;
    this.command = command;
  }
}

export function isNativeError(value: unknown): value is NativeError {
  return typeof value === "object" && value !== null && "error_code" in value;
}

// "schedule_id" → "scheduleId"; only "_" + a lower-case letter changes.
export function camelKey(key: string): string {
  return key.replace(/_([a-z])/g, (_, c: string) => c.toUpperCase());
}

export function camelArgs(args?: Record<string, unknown>): Record<string, unknown> {
  if (!args) return {};
  return Object.fromEntries(Object.entries(args).map(([k, v]) => [camelKey(k), v]));
}

// Codes that a screen shows in place (form checks) and that tell nothing worth recording.
const QUIET_CODES = new Set([
  "VALIDATION_FAILED",
  "NOT_FOUND",
  "FIELD_REQUIRED",
  "FIELD_TOO_LONG",
  "FIELD_TOO_SHORT",
  "FIELD_OUT_OF_RANGE",
]);
// The background reads of the update cards and what's new: offline they fail at every
// start, which is no fault worth recording; their screens show the failure in place.
const QUIET_COMMANDS = new Set([
  "check_app_update",
  "check_engine_update",
  "get_roadmap",
  "list_changelog",
  "list_training_videos",
  "probe_youtube_video",
]);
const duplicateRecorded = new Set<string>();

export function recordCommandFailure(command: string, code: string): void {
  if (command === "report_telemetry_event" || QUIET_CODES.has(code) || QUIET_COMMANDS.has(command)) return;
  if (code === "DUPLICATE") {
    if (duplicateRecorded.has(command)) return;
    duplicateRecorded.add(command);
  }
  send("error", { errorCode: code, name: command, meta: { command } });
}

export function resetCommandFailures(): void {
  duplicateRecorded.clear();
}

export async function call<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T> {
  try {
    return await invoke<T>(command, camelArgs(args));
  } catch (error) {
    if (isNativeError(error)) {
      recordCommandFailure(command, error.error_code);
      throw new ApiError(command, error);
    }
    throw error;
  }
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function errorText(error: unknown, texts: I18n = i18next): string {
  if (error instanceof ApiError) {
    const keys: string[] = [];
    if (error.command) keys.push(`errors.byCommand.${error.command}.${error.code}`);
    if (isPlainObject(error.details)) keys.push(`errors.${error.code}_detail`);
    keys.push(`errors.${error.code}`);
    const values = isPlainObject(error.details) ? error.details : {};
    const found = keys.find((k) => texts.exists(k));
    return found ? String(texts.t(found as never, values as never)) : error.code;
  }
  if (error instanceof Error) return error.message;
  return String(texts.t("errors.unexpected"));
}
