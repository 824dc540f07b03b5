// Header matching, row checks and the choice of candidates of a list import.
import { describe, expect, it } from "vitest";
import { chooseCandidates, matchHeaders, scanSheet, selectionKey } from "@/screens/masterData/io/importRules";

describe("header row", () => {
  it.each([
    ["subjects", ["Ders Adı", "KOD", "Saat"], { name: 0, code: 1, hds: 2 }],
    ["subjects", ["DERS ADI", " Kısa Ad ", "HDS", "Dağılım", "Grup"], { name: 0, code: 1, hds: 2, pattern: 3, group: 4 }],
    ["subjects", ["Ad", "Ad", "Kod", "", "Saat"], { name: 0, code: 2, hds: 4 }],
    ["teachers", ["İsim", "KISA AD", "Branş", "Şube", "Kulüp"], { name: 0, code: 1, branch: 2, homeroom: 3, club: 4 }],
    ["teachers", ["Ad Soyad", "Kod", "SOCIAL CLUB"], { name: 0, code: 1 }],
    ["classes", ["Not", "Sınıf Adı", "Ad"], { name: 1 }],
    ["classrooms", ["Kod", "Ad", "Ad Soyad"], { code: 0, name: 1 }],
  ] as const)("%s: %j", (list, header, columns) => {
    expect(matchHeaders(list, header)).toEqual(columns);
  });

  it.each([
    ["subjects", ["Ders Adı", "KOD"]],
    ["teachers", ["Ad", "Branş"]],
    ["classes", ["Kod"]],
    ["classrooms", ["Ad"]],
  ] as const)("%s without a required column: %j", (list, header) => {
    expect(matchHeaders(list, header)).toBeNull();
    expect(scanSheet(list, [header as unknown as string[], ["x", "y"]]).headersUnrecognized).toBe(true);
  });

  it("treats an empty sheet as unrecognised", () => {
    expect(scanSheet("teachers", [])).toEqual({ scanned: 0, valid: [], headersUnrecognized: true });
  });
});

describe("data rows", () => {
  it("checks subjects and fills an empty pattern with the default", () => {
    const scan = scanSheet("subjects", [
      ["Ad", "Kod", "HDS", "Dağılım", "Grup"],
      ["Fizik", "FİZ", "6", "", ""],
      ["Kimya", "KİM", "5", "3+3", ""],
      ["", "", "", "", ""],
      ["Tarih", "TAR", "2", "1, 1", "Sosyal"],
      ["Biyoloji", "BİY", "2.5", "", ""],
      ["Coğrafya", "COĞ", "701", "", ""],
      ["Felsefe", "FEL", "2", "", "x".repeat(31)],
      ["x".repeat(51), "UZN", "2", "", ""],
    ]);
    expect(scan.scanned).toBe(7);
    expect(scan.valid).toEqual([
      { name: "Fizik", code: "FİZ", weekly_hours: 6, pattern: [2, 2, 2], group_name: null, patternText: "2+2+2" },
      { name: "Tarih", code: "TAR", weekly_hours: 2, pattern: [1, 1], group_name: "Sosyal", patternText: "1+1" },
    ]);
  });

  it("reads a missing optional column as empty and counts characters, not bytes", () => {
    const scan = scanSheet("teachers", [
      ["Ad", "Kod"],
      ["Şükrü Öztürk", "ŞÖZTÜRKÇĞİ"],
      ["Kod Yok", ""],
      ["Uzun", "ABCDEFGHIJKLM"],
    ]);
    expect(scan.scanned).toBe(3);
    expect(scan.valid).toEqual([{ name: "Şükrü Öztürk", code: "ŞÖZTÜRKÇĞİ", homeroomText: "", social_club: null, branch: null }]);
  });

  it("skips class names longer than 12 characters and does not count empty names", () => {
    const scan = scanSheet("classes", [["Sınıf", "Haftalık Ders Saati"], ["9-A", "30"], ["", "30"], ["ABCDEFGHIJKLM", ""], ["ABCDEFGHIJKL", ""]]);
    expect(scan.scanned).toBe(3);
    expect(scan.valid).toEqual([{ name: "9-A" }, { name: "ABCDEFGHIJKL" }]);
  });
});

describe("candidates", () => {
  it("drops subjects whose name or code is used, in Turkish lower case", () => {
    const valid = scanSheet("subjects", [
      ["Ad", "Kod", "HDS"],
      ["Matematik 2", "mat", "5"],
      ["İngilizce", "İNG", "2"],
      ["ingilizce", "ING2", "2"],
      ["Fizik", "FİZ", "2"],
      ["Fizik İleri", "fiz", "2"],
    ]).valid;
    const chosen = chooseCandidates("subjects", valid, { subjects: [{ name: "Matematik", code: "MAT" }] });
    expect(chosen.map((r) => r.code)).toEqual(["İNG", "FİZ"]);
  });

  it("keeps the first homeroom in a file and says why the others were dropped", () => {
    const valid = scanSheet("teachers", [
      ["Ad", "Kod", "Sınıf"],
      ["A", "A1", "9-a"],
      ["B", "B1", "9-A"],
      ["C", "C1", "10-B"],
      ["D", "D1", "11-C"],
      ["E", "E1", ""],
      ["F", "a1", "11-C"],
    ]).valid;
    const chosen = chooseCandidates("teachers", valid, {
      teachers: [{ code: "X", homeroom_class_id: 3 }],
      classes: [
        { id: 1, name: "9-A" },
        { id: 2, name: "11-C" },
        { id: 3, name: "10-B" },
      ],
    });
    expect(chosen.map((r) => [r.code, r.homeroom_class_id, r.cleared])).toEqual([
      ["A1", 1, null],
      ["B1", null, "dupInFile"],
      ["C1", null, "taken"],
      ["D1", 2, null],
      ["E1", null, null],
    ]);
  });

  it("drops a classroom whose code is new but whose name exists", () => {
    const valid = scanSheet("classrooms", [
      ["Ad", "Kod"],
      ["Fen Lab", "FL2"],
      ["Spor", "fenlab"],
      ["Resim", "RSM"],
      ["resim ", "RSM2"],
    ]).valid;
    const chosen = chooseCandidates("classrooms", valid, { classrooms: [{ name: "Fen Lab", code: "FENLAB" }] });
    expect(chosen).toEqual([{ name: "Resim", code: "RSM" }]);
  });

  it("ticks by code as read, class name as read, or classroom code in lower case", () => {
    expect(selectionKey("teachers", { name: "A", code: "Ab" })).toBe("Ab");
    expect(selectionKey("classes", { name: "9-A" })).toBe("9-A");
    expect(selectionKey("classrooms", { name: "X", code: " FENLAB " })).toBe("fenlab");
  });
});
