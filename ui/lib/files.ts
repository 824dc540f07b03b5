// The one way the interface saves and picks files: the native save dialog with a write of
// the chosen path, and a hidden file input.
import i18next from "i18next";
import { toast } from "sonner";
import { isDesktop } from "./bridge";
import { loadDialogModule, loadFsModule } from "./native";

export interface FileFilter {
  name: string;
  extensions: string[];
}

export const EXCEL_FILTER: FileFilter = { name: "Excel", extensions: ["xlsx"] };
export const PDF_FILTER: FileFilter = { name: "PDF", extensions: ["pdf"] };

// True when the file was written, false when the user cancelled. A failing write is the
// caller's to show. The window says where the file went; a browser's downloads say so.
export async function saveFileAs(defaultName: string, bytes: Uint8Array, filter: FileFilter): Promise<boolean> {
  const [dialog, fs] = await Promise.all([loadDialogModule(), loadFsModule()]);
  const path = await dialog.save({ defaultPath: defaultName, filters: [filter], title: i18next.t("files.saveTitle") });
  if (!path) return false;
  await fs.writeFile(path, bytes);
  if (isDesktop()) toast.success(i18next.t("files.saved", { path }));
  return true;
}

export interface PickedFile {
  name: string;
  bytes: Uint8Array;
}

// A workbook by its extension and by its type: the desktop window's file dialog makes its
// filter from the types only.
export const EXCEL_ACCEPT = ".xlsx,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// The chosen file's name and bytes, or null for no file, a cancelled picker or a file that
// cannot be read. The first outcome settles the call and removes the input.
export function pickLocalFile(accept = EXCEL_ACCEPT, doc: Document = document): Promise<PickedFile | null> {
  return new Promise((resolve) => {
    const input = doc.createElement("input");
    input.type = "file";
    input.accept = accept;
    input.style.display = "none";
    input.setAttribute("data-file-picker", "");
    let settled = false;
    const settle = (value: PickedFile | null) => {
      if (settled) return;
      settled = true;
      input.remove();
      resolve(value);
    };
    input.addEventListener("cancel", () => settle(null));
    input.addEventListener("change", () => {
      const file = input.files?.[0];
      if (!file) return settle(null);
      file.arrayBuffer().then(
        (buffer) => settle({ name: file.name, bytes: new Uint8Array(buffer) }),
        () => settle(null),
      );
    });
    doc.body.appendChild(input);
    input.click();
  });
}
