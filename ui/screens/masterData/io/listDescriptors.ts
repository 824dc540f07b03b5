// The five lists that move in and out as spreadsheets: their keys, sheet and file names,
// columns with the header names an import accepts, and the example row of a template.

export type ListKey = "subjects" | "teachers" | "classes" | "classrooms" | "duty_locations";

export interface ListColumnSpec {
  key: string;
  header: string; // a text key, resolved in the interface language when the file is written
  accepted: readonly string[]; // compared after trimming and Turkish lower-casing
  width: number;
  required: boolean;
}

export interface ListDescriptor {
  key: ListKey;
  sheetName: string; // text key; also the import dialog's title
  fileName: string; // text key
  columns: readonly ListColumnSpec[]; // the columns read on import (and written, but for classes)
}

const NAME_GENERIC = ["ad", "isim", "adı", "adi", "ad soyad", "ad-soyad", "name", "full name"];
const CODE_GENERIC = ["kod", "kısa ad", "kisa ad", "kod adı", "code", "short name", "short"];

export const SUBJECT_COLUMNS: readonly ListColumnSpec[] = [
  { key: "name", header: "common.name", accepted: ["ad", "isim", "ders adı", "ders adi", "name", "subject", "subject name"], width: 28, required: true },
  { key: "code", header: "common.shortName", accepted: ["kod", "kısa ad", "kisa ad", "code", "short name"], width: 12, required: true },
  {
    key: "hds",
    header: "common.hds",
    accepted: [
      "hds", "haftalık ders saati", "haftalik ders saati", "haftalık saat", "haftalik saat", "saat",
      "weekly lesson hours", "weekly hours", "hours",
    ],
    width: 8,
    required: true,
  },
  { key: "pattern", header: "pages.subjects.pattern", accepted: ["dağılım", "dagilim", "distribution", "pattern"], width: 14, required: false },
  {
    key: "group",
    header: "pages.subjects.groupLabel",
    accepted: ["ders grubu", "ders grup", "grup", "group", "group name", "subject group"],
    width: 16,
    required: false,
  },
];

export const TEACHER_COLUMNS: readonly ListColumnSpec[] = [
  {
    key: "name",
    header: "common.name",
    accepted: [
      "ad", "isim", "adı", "adi", "ad soyad", "ad-soyad", "öğretmen", "ogretmen", "name", "full name", "teacher",
      "teacher name",
    ],
    width: 28,
    required: true,
  },
  { key: "code", header: "common.shortName", accepted: CODE_GENERIC, width: 14, required: true },
  {
    key: "branch",
    header: "pages.teachers.branchLabel",
    accepted: ["branş", "brans", "branşı", "bransi", "alan", "subject area", "branch", "subject"],
    width: 20,
    required: false,
  },
  {
    key: "homeroom",
    header: "pages.teachers.homeroomLabel",
    accepted: [
      "sınıf öğretmeni", "sinif ogretmeni", "sınıf öğretmenliği", "sınıf", "sinif", "şube", "sube", "homeroom",
      "homeroom teacher", "homeroom class", "class",
    ],
    width: 16,
    required: false,
  },
  {
    key: "club",
    header: "pages.teachers.clubLabel",
    accepted: [
      "sosyal kulübü", "sosyal kulubu", "sosyal kulüp", "sosyal kulup", "kulüp", "kulup", "kulübü", "social club",
      "club",
    ],
    width: 24,
    required: false,
  },
];

export const CLASS_COLUMNS: readonly ListColumnSpec[] = [
  {
    key: "name",
    header: "common.name",
    accepted: ["ad", "isim", "sınıf", "sınıf adı", "sinif", "sinif adı", "sinif adi", "name", "class", "class name"],
    width: 18,
    required: true,
  },
];

// Written on export only; an import never reads it.
export const CLASS_HOURS_COLUMN: ListColumnSpec = {
  key: "hours",
  header: "pages.classes.io.hoursColumn",
  accepted: [],
  width: 16,
  required: false,
};

function nameCodeColumns(codeHeader: string): readonly ListColumnSpec[] {
  return [
    { key: "name", header: "common.name", accepted: NAME_GENERIC, width: 28, required: true },
    { key: "code", header: codeHeader, accepted: CODE_GENERIC, width: 14, required: true },
  ];
}

export const LISTS: Record<ListKey, ListDescriptor> = {
  subjects: { key: "subjects", sheetName: "nav.subjects", fileName: "pages.subjects.io.fileName", columns: SUBJECT_COLUMNS },
  teachers: { key: "teachers", sheetName: "nav.teachers", fileName: "pages.teachers.io.fileName", columns: TEACHER_COLUMNS },
  classes: { key: "classes", sheetName: "nav.classes", fileName: "pages.classes.io.fileName", columns: CLASS_COLUMNS },
  classrooms: {
    key: "classrooms",
    sheetName: "nav.classrooms",
    fileName: "pages.classrooms.io.fileName",
    columns: nameCodeColumns("common.shortName"),
  },
  duty_locations: {
    key: "duty_locations",
    sheetName: "nav.dutyLocations",
    fileName: "pages.dutyLocations.io.fileName",
    columns: nameCodeColumns("pages.dutyLocations.codeLabel"),
  },
};

// The hint under each column in the import dialog.
export const COLUMN_HINTS: Record<ListKey, Record<string, string>> = {
  subjects: {
    name: "pages.subjects.io.fmtName",
    code: "pages.subjects.io.fmtCode",
    hds: "pages.subjects.io.fmtHds",
    pattern: "pages.subjects.io.fmtPattern",
    group: "pages.subjects.io.fmtGroup",
  },
  teachers: {
    name: "io.fmtName",
    code: "io.fmtCode",
    branch: "pages.teachers.io.fmtBranch",
    homeroom: "pages.teachers.io.fmtHomeroom",
    club: "pages.teachers.io.fmtClub",
  },
  classes: { name: "pages.classes.io.fmtName" },
  classrooms: { name: "io.fmtName", code: "io.fmtCode" },
  duty_locations: { name: "io.fmtName", code: "io.fmtCode" },
};
