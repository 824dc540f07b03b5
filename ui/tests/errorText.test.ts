import { describe, expect, it } from "vitest";
import { ApiError, errorText } from "@/lib/command";
import { makeTexts } from "./texts";

const tr = makeTexts("tr");
const en = makeTexts("en");

const api = (command: string, error_code: string, details?: unknown) => new ApiError(command, { error_code, details });

describe("error texts", () => {
  it.each([
    ["save_lesson DUPLICATE uses the command's own text", api("save_lesson", "DUPLICATE"), "Bu şubede bu ders zaten var."],
    ["create_subject DUPLICATE uses the code's text", api("create_subject", "DUPLICATE"), "Bu ad veya kod zaten kullanılıyor."],
    [
      "details fill the detailed sentence",
      api("save_lesson", "CLASS_HOURS_EXCEEDED", { class_name: "9-A", assigned: 38, capacity: 40, load: 42 }),
      "9-A şubesinin haftasında yeterli yer yok: 38/40 saat dolu, bu dersle 42 saat olur.",
    ],
    ["no details: the short sentence", api("save_lesson", "CLASS_HOURS_EXCEEDED"), "Sınıfın haftalık ders saati aşıldı."],
    ["array details select nothing", api("save_lesson", "CLASS_HOURS_EXCEEDED", [1, 2]), "Sınıfın haftalık ders saati aşıldı."],
    ["null details select nothing", api("save_lesson", "CLASS_HOURS_EXCEEDED", null), "Sınıfın haftalık ders saati aşıldı."],
    ["an unknown code is shown as itself", api("x", "SOMETHING_NEW"), "SOMETHING_NEW"],
    ["VALIDATION_FAILED still has its text", api("update_teacher", "VALIDATION_FAILED"), "Geçersiz veri."],
    ["a script error shows its message", new TypeError("boom"), "boom"],
    ["a plain text rejection is unexpected", "invalid args", "Beklenmeyen bir hata."],
    ["anything else is unexpected", { weird: true }, "Beklenmeyen bir hata."],
  ])("%s", (_name, error, text) => {
    expect(errorText(error, tr)).toBe(text);
  });

  // A class has a name and no code: a name in use is said to be the name.
  it.each(["create_class", "create_classes_bulk", "update_class"])("%s DUPLICATE says the class name is taken", (command) => {
    expect(errorText(api(command, "DUPLICATE"), tr)).toBe("Bu sınıf adı zaten kullanılıyor.");
    expect(errorText(api(command, "DUPLICATE"), en)).toBe("This class name is already in use.");
  });

  it("follows the interface language", () => {
    expect(errorText(api("save_lesson", "DUPLICATE"), en)).toBe("This class already has this lesson.");
    expect(errorText("x", en)).toBe("An unexpected error.");
  });
});
