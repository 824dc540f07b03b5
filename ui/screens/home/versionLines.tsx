// The application and engine version lines shared by the home and settings screens.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "@/components/ui/input";
import { getVersion } from "@/lib/native/app";
import { useAppUpdate, useEngineStatus, useEngineUpdate, useEngineVersion } from "@/lib/api/updates";

export function useAppVersionText(): string {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    getVersion().then(setVersion, () => setVersion(null));
  }, []);
  return `v${version ?? "…"}`;
}

export function useEngineVersionText(): string {
  const { t } = useTranslation();
  const status = useEngineStatus();
  const version = useEngineVersion();
  if (version.data) return `v${version.data}`;
  if (status.data?.installed) return version.isPending ? "…" : t("settings.versions.engineNotRunnable");
  return t("settings.versions.engineNotInstalled");
}

export function useUpdateFlags() {
  const app = useAppUpdate();
  const engine = useEngineUpdate();
  return {
    app: app.data?.available === true,
    engine: engine.data?.installed === true && engine.data.update_available,
  };
}

export function VersionLine({ label, value, badge }: { label: string; value: string; badge?: boolean }) {
  const { t } = useTranslation();
  return (
    <div className="flex items-center justify-between gap-2 py-1 text-sm">
      <span className="text-muted-foreground">{label}</span>
      <span className="flex items-center gap-2">
        {badge && <Badge className="border-primary/40 text-primary">{t("settings.versions.updateAvailable")}</Badge>}
        <b data-version={label}>{value}</b>
      </span>
    </div>
  );
}
