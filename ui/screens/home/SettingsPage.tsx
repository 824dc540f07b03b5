// "/settings": versions and the update check, theme, language and the usage-data choice.
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useQueryClient } from "@tanstack/react-query";
import { Loader2 } from "lucide-react";
import { PageHeader } from "@/app/PageHeader";
import { useTheme } from "@/app/theme";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { toast } from "sonner";
import { useAppUpdate, useConsent, useEngineUpdate, useSetConsent } from "@/lib/api/updates";
import { errorText } from "@/lib/command";
import { PRIVACY_URL } from "@/lib/links";
import { openUrl } from "@/lib/native/opener";
import type { Theme } from "@/lib/prefs";
import { QueryKeys } from "@/lib/queryKeys";
import { send } from "@/lib/telemetry";
import { useAppVersionText, useEngineVersionText, useUpdateFlags, VersionLine } from "./versionLines";

function SettingCard({ title, description, children }: { title: string; description: string; children: ReactNode }) {
  return (
    <section className="rounded-lg border p-4" aria-label={title}>
      <h2 className="text-sm font-semibold">{title}</h2>
      <p className="mb-3 text-xs text-muted-foreground">{description}</p>
      {children}
    </section>
  );
}

function Choice<T extends string>({
  name,
  value,
  options,
  onChange,
}: {
  name: string;
  value: T;
  options: { value: T; label: string }[];
  onChange(v: T): void;
}) {
  return (
    <div role="radiogroup" aria-label={name} className="inline-flex rounded-md border p-0.5">
      {options.map((o) => (
        <button
          key={o.value}
          type="button"
          role="radio"
          aria-checked={o.value === value}
          data-choice={`${name}:${o.value}`}
          className={cn("rounded px-3 py-1 text-sm", o.value === value ? "bg-primary text-primary-foreground" : "hover:bg-accent")}
          onClick={() => onChange(o.value)}
        >
          {o.label}
        </button>
      ))}
    </div>
  );
}

export default function SettingsPage() {
  const { t, i18n } = useTranslation();
  const qc = useQueryClient();
  const { theme, setTheme } = useTheme();
  const appUpdate = useAppUpdate();
  const engineUpdate = useEngineUpdate();
  const flags = useUpdateFlags();
  const appVersion = useAppVersionText();
  const engineVersion = useEngineVersionText();
  const consent = useConsent();
  const setConsent = useSetConsent();
  const checking = appUpdate.isFetching || engineUpdate.isFetching;
  const lang = i18n.language === "tr" ? "tr" : "en";
  return (
    <div className="pb-10">
      <PageHeader title={t("settings.title")} description={t("settings.description")} helpKey="settings" />
      <div className="grid gap-4 px-6 lg:grid-cols-2">
        <SettingCard title={t("settings.versions.title")} description={t("settings.versions.description")}>
          <VersionLine label={t("settings.versions.app")} value={appVersion} badge={flags.app} />
          <VersionLine label={t("settings.versions.engine")} value={engineVersion} badge={flags.engine} />
          <Button
            size="sm"
            variant="outline"
            className="mt-2"
            disabled={checking}
            data-track="settings.check_updates"
            onClick={() => {
              void qc.refetchQueries({ queryKey: QueryKeys.appUpdate });
              void qc.refetchQueries({ queryKey: QueryKeys.engineUpdate });
            }}
          >
            {checking && <Loader2 className="size-4 animate-spin" aria-hidden />}
            {t("settings.versions.checkUpdates")}
          </Button>
        </SettingCard>
        <SettingCard title={t("settings.theme.title")} description={t("settings.theme.description")}>
          <Choice<Theme>
            name="theme"
            value={theme}
            options={(["light", "dark", "system"] as const).map((v) => ({ value: v, label: t(`settings.theme.${v}`) }))}
            onChange={(v) => {
              setTheme(v);
              send("settings", { name: "theme", status: v });
            }}
          />
        </SettingCard>
        <SettingCard title={t("settings.language.title")} description={t("settings.language.description")}>
          <Choice<"tr" | "en">
            name="language"
            value={lang}
            options={[
              { value: "tr", label: "Türkçe" },
              { value: "en", label: "English" },
            ]}
            onChange={(v) => {
              void i18n.changeLanguage(v);
              send("settings", { name: "lang", status: v });
            }}
          />
        </SettingCard>
        <SettingCard title={t("settings.usageData.title")} description={t("settings.usageData.description")}>
          <Choice<"on" | "off">
            name="usage-data"
            value={consent.data === "granted" ? "on" : "off"}
            options={[
              { value: "on", label: t("settings.usageData.on") },
              { value: "off", label: t("settings.usageData.off") },
            ]}
            onChange={(v) => {
              const state = v === "on" ? "granted" : "denied";
              setConsent(state).then(
                () => send("settings", { name: "consent", status: state }),
                (error) => toast.error(errorText(error)),
              );
            }}
          />
          <div>
            <button
              type="button"
              className="mt-2 text-xs text-primary underline-offset-2 hover:underline"
              data-track="settings.privacy_link"
              onClick={() => void openUrl(PRIVACY_URL)}
            >
              {t("telemetryConsent.privacyLink")}
            </button>
          </div>
        </SettingCard>
      </div>
    </div>
  );
}
