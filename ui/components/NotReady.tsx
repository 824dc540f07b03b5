// What an address shows while its screen is not part of the program yet: a plain notice
// inside the shell (or on its own outside it), never the router's developer page. A
// screen of a later version replaces its route's element with the screen itself.
import { useTranslation } from "react-i18next";
import { Construction } from "lucide-react";

export function NotReady() {
  const { t } = useTranslation();
  return (
    <div className="flex h-full min-h-64 items-center justify-center p-6" data-not-ready>
      <div className="max-w-md rounded-xl border bg-card p-6 text-center text-card-foreground">
        <Construction className="mx-auto mb-3 size-8 text-muted-foreground" aria-hidden />
        <h1 className="text-base font-semibold">{t("common.notReady.title")}</h1>
        <p className="mt-1 text-sm text-muted-foreground">{t("common.notReady.body")}</p>
      </div>
    </div>
  );
}
