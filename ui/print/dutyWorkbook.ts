// A duty roster as a spreadsheet: one sheet per week of its cycle, a row per duty of each
// roster day with the day's name merged down its rows.
import type { TFunction } from "i18next";
import { dayName } from "./handLayout";
import { bytesOf, CODE_FILL, frame, header, HEADER_FILL, newWorkbook } from "./workbooks";

export interface RosterSheetWeek {
  week: number;
  // The week's name ("2. Hafta") for its sheet, and its tab text for the title.
  name: string;
  label: string;
}

export interface RosterSheetDuty {
  week: number;
  day: number;
  teacherCode: string;
  locationCode: string;
  // The teacher's place in the teacher list.
  order: number;
}

export function rosterSheetName(name: string): string {
  return name.replace(/[\\/?*[\]:]/g, " ").slice(0, 31) || "Sheet";
}

export async function dutyRosterWorkbook(
  input: { weeks: RosterSheetWeek[]; days: number[]; duties: RosterSheetDuty[] },
  t: TFunction,
): Promise<Uint8Array> {
  const wb = await newWorkbook();
  const single = input.weeks.length <= 1;
  const title = t("print.output.dutyRoster.title");
  for (const { week, name, label } of input.weeks) {
    const ws = wb.addWorksheet(rosterSheetName(single ? t("print.output.dutyRoster.sheet") : name));
    ws.columns = [{ width: 14 }, { width: 30 }, { width: 30 }];
    ws.mergeCells(1, 1, 1, 3);
    const top = ws.getCell(1, 1);
    top.value = single ? title : `${title} — ${label}`;
    top.font = { bold: true, size: 14 };
    top.fill = HEADER_FILL;
    frame(top);
    ws.getRow(1).height = 22;
    (["colDays", "colTeachers", "colLocations"] as const).forEach((key, i) => {
      const cell = ws.getCell(2, i + 1);
      header(cell, t(`print.output.dutyRoster.${key}`));
      frame(cell);
    });
    let row = 3;
    for (const day of input.days) {
      const duties = input.duties.filter((d) => d.week === week && d.day === day).sort((a, b) => a.order - b.order);
      const first = row;
      const lines = duties.length > 0 ? duties : [null];
      for (const duty of lines) {
        ws.getCell(row, 2).value = duty?.teacherCode ?? null;
        ws.getCell(row, 3).value = duty?.locationCode ?? null;
        for (let c = 1; c <= 3; c += 1) frame(ws.getCell(row, c));
        row += 1;
      }
      if (row - 1 > first) ws.mergeCells(first, 1, row - 1, 1);
      const dayCell = ws.getCell(first, 1);
      header(dayCell, dayName(t, day), CODE_FILL);
      frame(dayCell);
    }
  }
  return bytesOf(wb);
}
