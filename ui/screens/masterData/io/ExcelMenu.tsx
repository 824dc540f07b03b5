// The "Excel" menu of a list screen: import (the dialog) and export of the whole list.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { FileDown, FileSpreadsheet, FileUp } from "lucide-react";
import { Button } from "@/components/ui/button";
import { Menu, MenuContent, MenuItem, MenuTrigger } from "@/components/ui/menu";
import type { CellValue, Translate } from "./exportList";
import { ImportDialog, type ImportSetup } from "./ImportDialog";
import type { ListKey } from "./listDescriptors";
import { exportList } from "./saveList";

export function ExcelMenu<K extends ListKey>({ setup, exportRows }: { setup: ImportSetup<K>; exportRows(): CellValue[][] }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const translate: Translate = (key) => String(t(key as never));
  return (
    <>
      <Menu>
        <MenuTrigger asChild>
          <Button variant="outline" size="sm" data-track={`${setup.list}.excel_menu`}>
            <FileSpreadsheet className="size-4" aria-hidden />
            {t("io.menu")}
          </Button>
        </MenuTrigger>
        <MenuContent>
          <MenuItem track={`${setup.list}.import_open`} onSelect={() => setTimeout(() => setOpen(true), 0)}>
            <FileUp aria-hidden />
            {t("io.import")}
          </MenuItem>
          <MenuItem track={`${setup.list}.export_excel`} onSelect={() => void exportList(setup.list, exportRows(), translate)}>
            <FileDown aria-hidden />
            {t("io.export")}
          </MenuItem>
        </MenuContent>
      </Menu>
      <ImportDialog setup={setup} open={open} onOpenChange={setOpen} />
    </>
  );
}
