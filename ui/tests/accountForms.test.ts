// The registration form's checks and the backup screen's sizes and order.
import { describe, expect, it } from "vitest";
import { invalidFields, toSend } from "@/screens/account/registerForm";
import { localRows, sizeText } from "@/screens/backup/backupRows";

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

  it("lists the newest first", () => {
    const entry = (id: string, created_at: string) => ({ id, name: id, created_at, size_bytes: 1, kind: "manual" as const });
    const rows = localRows([entry("a", "2026-01-01T10:00:00.000Z"), entry("b", "2026-03-01T10:00:00.000Z")]);
    expect(rows.map((r) => r.id)).toEqual(["b", "a"]);
    expect(rows[0].location).toBe("local");
  });
});
