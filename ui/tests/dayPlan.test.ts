// The substitution desk's day plan: which rows it lists and how each reads, and the parts
// of the PDF that depend on the institution record and on an empty day.
import { describe, expect, it } from "vitest";
import type { SubstitutionDay } from "@/lib/api/substitutions";
import { planDocument, planLines } from "@/screens/days/dayPlan";
import { dayRow as row } from "./substitutionDays";
import { makeTexts } from "./texts";

const t = makeTexts("tr").t;


const day: SubstitutionDay = {
  date: "2026-03-16",
  schedule_id: 1,
  frozen: false,
  holiday: null,
  absences: [{ absence_id: 1, teacher_id: 1, teacher_label: "Ali Yılmaz", reason: "G", from_period: null, to_period: null, note: null }],
  duties: [],
  rows: [
    row({ hour: 1, hours: 2, status: "assigned", substitute_teacher_id: 5, substitute_label: "Eda Su" }),
    row({ hour: 3, status: "no_sub" }),
    row({ hour: 4, status: "other_teacher" }),
    row({ hour: 5 }),
    row({ hour: 6, status: "assigned", stale: true, substitute_label: "Gone" }),
    // A row whose absence is not among the day's leaves the reason empty.
    row({ hour: 7, absence_id: 9 }),
  ],
};

describe("the day plan", () => {
  it("lists the rows that are not stale, each with its period, reason and decision", () => {
    expect(planLines(day, t)).toEqual([
      ["2-3. ders", "9-A", "Matematik", "Ali Yılmaz", "Görevli", "Eda Su", ""],
      ["4. ders", "9-A", "Matematik", "Ali Yılmaz", "Görevli", "Boş geçecek", ""],
      ["5. ders", "9-A", "Matematik", "Ali Yılmaz", "Görevli", "Diğer öğretmen devam ediyor", ""],
      ["6. ders", "9-A", "Matematik", "Ali Yılmaz", "Görevli", "", ""],
      ["8. ders", "9-A", "Matematik", "Ali Yılmaz", "", "", ""],
    ]);
  });

  it("leaves out an empty institution name and signer, and says so on a day without rows", () => {
    const doc = planDocument({ date: day.date, longDate: "16 Mart 2026 Pazartesi", institution: { name: " ", signer_name: "", signer_title: "" }, lines: [] }, t);
    expect(doc.content).toEqual([
      { text: "GÜNLÜK VEKİL ÇİZELGESİ", alignment: "center", bold: true, margin: [0, 2, 0, 2] },
      { text: "16 Mart 2026 Pazartesi", alignment: "center", margin: [0, 0, 0, 8] },
      { text: "Bu gün doldurulacak ders yok.", alignment: "center", margin: [0, 20, 0, 0] },
    ]);
    const signed = planDocument({ date: day.date, longDate: "", institution: { name: "Lise", signer_name: "", signer_title: "Müdür" }, lines: [] }, t);
    expect((signed.content as unknown[]).at(-1)).toEqual({ stack: ["Müdür"], alignment: "right", margin: [0, 24, 0, 0] });
    expect(signed).toMatchObject({ pageSize: "A4", pageOrientation: "portrait", pageMargins: [28, 28, 28, 28], defaultStyle: { fontSize: 9 } });
  });
});
