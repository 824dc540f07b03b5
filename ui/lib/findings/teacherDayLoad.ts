// The sentence of a teacher whose lessons cannot be spread over the days (key family
// "teacher_day_load"): the cause picks the form, the teacher's day rules are named in it,
// and a second sentence may say where the free hours or the day loads fall.
import type { PrecheckIssue } from "./kinds";
import { andList, flag, longDay, namer, num, optNum, pre, rows, type Wording } from "./wording";

const K = "teacher_day_load";

function rulePhrases(issue: PrecheckIssue, w: Wording): string[] {
  const phrases: string[] = [];
  const minDays = optNum(issue, "min_days");
  const maxDays = optNum(issue, "max_days");
  const dailyMin = optNum(issue, "daily_min");
  if (minDays !== null) phrases.push(pre(w, `${K}_rule_min_days`, { n: minDays }));
  if (maxDays !== null) phrases.push(pre(w, `${K}_rule_max_days`, { n: maxDays }));
  if (flag(issue, "no_consecutive")) phrases.push(pre(w, `${K}_rule_no_consecutive`));
  if (dailyMin !== null) phrases.push(pre(w, `${K}_rule_daily_min`, { n: dailyMin }));
  return phrases;
}

export function teacherDayLoad(issue: PrecheckIssue, w: Wording): string {
  const phrases = rulePhrases(issue, w);
  const available = optNum(issue, "available");
  const dailyMax = optNum(issue, "daily_max");
  const days = rows(issue, "days");
  const loads = days.map((d) => num(d, "max_load"));
  const uniform = days.length > 1 && loads.every((l) => l === loads[0]);
  const dayItems = () =>
    andList(
      w,
      days.map((d) => pre(w, `${K}_item`, { day: longDay(w, num(d, "day")), hours: num(d, "max_load") })),
    );
  const values = {
    name: namer(w.book).teacher(num(issue, "teacher_id")),
    required: num(issue, "required"),
    available: available ?? 0,
    rule: phrases[0] ?? "",
    rules: andList(w, phrases),
    dailyMax: dailyMax ?? 0,
    maxFree: optNum(issue, "max_free") ?? 0,
    forced: optNum(issue, "forced_free") ?? 0,
  };
  const cause = issue.cause;
  if (cause === "weekly_free") {
    const form = phrases.length === 0 ? "_free" : phrases.length === 1 ? "_free_rule" : "_free_rules";
    const sentence = pre(w, K + form, values);
    const free = rows(issue, "free_days");
    if (free.length === 0) return sentence;
    const list = andList(
      w,
      free.map((d) => pre(w, `${K}_item`, { day: longDay(w, num(d, "day")), hours: num(d, "free") })),
    );
    return `${sentence} ${pre(w, `${K}_free_where`, { list })}`;
  }
  if (cause === "work_days") {
    return pre(w, `${K}_days${phrases.length > 1 ? "_rules" : ""}${available === null ? "_none" : ""}`, values);
  }
  if (cause === "daily_min") {
    const n = optNum(issue, "daily_min") ?? 0;
    if (days.length === 0) return pre(w, `${K}_dmin_none`, { ...values, n });
    const parts = [pre(w, phrases.length > 1 ? `${K}_dmin_rules` : `${K}_dmin`, { ...values, n })];
    if (dailyMax !== null) parts.push(pre(w, `${K}_dmin_dm`, { dailyMax }));
    parts.push(
      uniform
        ? pre(w, `${K}_dmin_where_uniform`, { n: days.length, max: loads[0] })
        : pre(w, `${K}_dmin_where`, { list: dayItems() }),
    );
    return parts.join(" ");
  }
  // "blocks" and any other cause
  if (days.length === 0) return pre(w, `${K}_blocks_none`, values);
  const dm = dailyMax !== null ? "_dm" : "";
  if (loads.reduce((a, b) => a + b, 0) >= values.required) return pre(w, `${K}_blocks_exact`, values);
  if (uniform) return pre(w, `${K}_blocks_uniform${dm}`, { ...values, n: days.length, max: loads[0] });
  return pre(w, `${K}_blocks_list${dm}`, { ...values, list: dayItems() });
}
