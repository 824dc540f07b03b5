// The navigation's dot: the newest release note is not the one last seen.
import { useTranslation } from "react-i18next";
import { useChangelog } from "@/lib/api/updates";
import { useWhatsNewSeen } from "./whatsNewSeen";

export function WhatsNewDot() {
  const { t } = useTranslation();
  const changelog = useChangelog();
  const seen = useWhatsNewSeen();
  const first = changelog.data?.pages[0]?.items[0]?.id;
  if (!first || first === seen) return null;
  return (
    <span className="ml-auto size-2 shrink-0 rounded-full bg-primary" role="status" aria-label={t("whatsNew.unseenDot")} title={t("whatsNew.unseenDot")} />
  );
}
