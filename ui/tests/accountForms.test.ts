// The registration form's checks and the backup screen's sizes and order.
import { describe, expect, it } from "vitest";
import { invalidFields, toSend } from "@/screens/account/registerForm";
import { backupRows, quotaFigures, sizeText } from "@/screens/backup/backupRows";

const good = { name: "Ayşe Kaya", institution: "Atatürk Lisesi", phone: "0555 123 45 67", email: "ayse@okul.tr", password: "parola12" };

describe("registration form", () => {
  it.each([
    [{ phone: "555123" }, ["phone"]],
    [{ name: " A " }, ["name"]],
    [{ email: "ayse@okul" }, ["email"]],
    [{ email: "ay se@okul.tr" }, ["email"]],
    [{ password: "        " }, []],
    [{ password: "1234567" }, ["password"]],
    [{ institution: "x".repeat(201) }, ["institution"]],
    [{}, []],
  ])("%j is refused in %j", (change, fields) => {
    expect(invalidFields({ ...good, ...change })).toEqual(fields);
  });

  it("sends the fields trimmed, the address in lower case and the password as typed", () => {
    expect(toSend({ ...good, name: " Ayşe ", email: " Ayse@OKUL.tr ", password: " p w " })).toEqual({
      ...good,
      name: "Ayşe",
      email: "ayse@okul.tr",
      password: " p w ",
    });
  });
});

describe("backup rows", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1.0 MB"],
    [5_500_000, "5.2 MB"],
  ])("%i bytes read %s", (bytes, text) => expect(sizeText(bytes)).toBe(text));

  const entry = (id: string, created_at: string, kind: "manual" | "auto" = "manual", name = id, size_bytes = 1) => ({
    id,
    name,
    created_at,
    size_bytes,
    kind,
  });

  it("lists the newest first", () => {
    const rows = backupRows([entry("a", "2026-01-01T10:00:00.000Z"), entry("b", "2026-03-01T10:00:00.000Z")], []);
    expect(rows.map((r) => r.id)).toEqual(["b", "a"]);
    expect(rows[0].location).toBe("local");
  });

  it("pairs a manual backup with its cloud copy by id, else by name and time", () => {
    const rows = backupRows(
      [
        entry("same-id", "2026-01-03T00:00:00.000Z"),
        entry("local-x", "2026-01-02T00:00:00.000Z", "manual", "Dönem"),
        entry("auto", "2026-01-01T00:00:00.000Z", "auto", "Otomatik"),
      ],
      [
        entry("same-id", "2026-01-03T00:00:00.000Z"),
        entry("cloud-2", "2026-01-02T00:00:00.000Z", "manual", "Dönem"),
        entry("cloud-3", "2026-01-01T00:00:00.000Z", "manual", "Otomatik"),
        entry("cloud-4", "2026-01-04T00:00:00.000Z"),
      ],
    );
    expect(rows.map((r) => [r.id, r.location, r.cloudId])).toEqual([
      ["cloud-4", "cloud", "cloud-4"],
      ["same-id", "both", "same-id"],
      ["local-x", "both", "cloud-2"],
      ["auto", "local", undefined],
      ["cloud-3", "cloud", "cloud-3"],
    ]);
  });

  it("counts the manual cloud backups and sizes them all", () => {
    const cloud = [1, 2, 3].map((i) => entry(`m${i}`, "t", "manual", "n", 1_048_576));
    cloud.push(entry("a1", "t", "auto", "n", 1_048_576), entry("a2", "t", "auto", "n", 524_288));
    expect(quotaFigures(cloud)).toEqual({ count: 3, size: "4.5" });
  });
});
