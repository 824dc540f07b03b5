// "/classrooms": the classrooms, a name and a short code each.
import { useTranslation } from "react-i18next";
import {
  useClassrooms,
  useCreateClassroom,
  useCreateClassroomsBulk,
  useDeleteClassroom,
  useUpdateClassroom,
} from "@/lib/api/classrooms";
import { NameCodeListPage } from "./NameCodeListPage";

export default function ClassroomsPage() {
  const { t } = useTranslation();
  return (
    <NameCodeListPage
      config={{
        list: "classrooms",
        orderKind: "classroom",
        title: t("nav.classrooms"),
        description: t("pages.classrooms.description"),
        entity: "entityType.classroom",
        codeLabel: t("common.shortName"),
        codeHint: t("pages.classrooms.codeHint"),
        orderTitle: t("pages.classrooms.orderTitle"),
        helpKey: "classrooms",
        query: useClassrooms(),
        create: useCreateClassroom(),
        update: useUpdateClassroom(),
        remove: useDeleteClassroom(),
        bulk: useCreateClassroomsBulk(),
      }}
    />
  );
}
