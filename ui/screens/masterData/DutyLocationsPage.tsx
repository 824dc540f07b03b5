// "/duty-locations": the places where teachers keep duty, a name and a short code each.
import { useTranslation } from "react-i18next";
import {
  useCreateDutyLocation,
  useCreateDutyLocationsBulk,
  useDeleteDutyLocation,
  useDutyLocations,
  useUpdateDutyLocation,
} from "@/lib/api/dutyLocations";
import { NameCodeListPage } from "./NameCodeListPage";

export default function DutyLocationsPage() {
  const { t } = useTranslation();
  return (
    <NameCodeListPage
      config={{
        list: "duty_locations",
        orderKind: "duty_location",
        title: t("nav.dutyLocations"),
        description: t("pages.dutyLocations.description"),
        entity: "entityType.dutyLocation",
        codeLabel: t("pages.dutyLocations.codeLabel"),
        codeHint: t("pages.dutyLocations.codeHint"),
        orderTitle: t("pages.dutyLocations.orderTitle"),
        helpKey: "dutyLocations",
        query: useDutyLocations(),
        create: useCreateDutyLocation(),
        update: useUpdateDutyLocation(),
        remove: useDeleteDutyLocation(),
        bulk: useCreateDutyLocationsBulk(),
      }}
    />
  );
}
