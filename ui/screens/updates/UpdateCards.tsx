// The card stack's update cards (the application update, the engine download and the
// engine update) and the usage-data question.
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import { Loader2 } from "lucide-react";
import { toast } from "sonner";
import { Routes } from "@/app/paths";
import { Button } from "@/components/ui/button";
import { errorText } from "@/lib/command";
import { openUrl } from "@/lib/native/opener";
import { send } from "@/lib/telemetry";
import { PRIVACY_URL } from "@/lib/links";
import {
  installAppUpdate,
  installEngine,
  useAppUpdate,
  useConsent,
  useEngineInstalled,
  useEngineStatus,
  useEngineUpdate,
  useSetConsent,
  type DownloadProgress,
} from "@/lib/api/updates";
import { progressView } from "@/lib/versions";

function Card({ title, track, children }: { title: string; track: string; children: ReactNode }) {
  return (
    <section
      data-stack-card={track}
      aria-label={title}
      className="rounded-lg border bg-background p-3 text-sm shadow-lg"
    >
      <h2 className="mb-1 font-semibold">{title}</h2>
      {children}
    </section>
  );
}

// One installation: its progress, its running flag and its failure.
function useInstall<R>(run: (onProgress: (p: DownloadProgress) => void) => Promise<R>, onDone?: (r: R) => void) {
  const [progress, setProgress] = useState<DownloadProgress | null>(null);
  const [running, setRunning] = useState(false);
  const [failed, setFailed] = useState(false);
  const start = async () => {
    if (running) return;
    setProgress(null);
    setFailed(false);
    setRunning(true);
    try {
      const answer = await run(setProgress);
      onDone?.(answer);
    } catch (error) {
      setFailed(true);
      toast.error(errorText(error));
    } finally {
      setRunning(false);
    }
  };
  return { progress, running, failed, start };
}

function Progress({ progress, last }: { progress: DownloadProgress | null; last: "extract" | "install" }) {
  const { t, i18n } = useTranslation();
  const view = progressView(progress, last, i18n.language);
  const { key, ...values } = view.line;
  return (
    <div className="mt-2 space-y-1" data-progress={view.pct}>
      <div className="h-1.5 overflow-hidden rounded bg-muted" role="progressbar" aria-valuenow={view.pct} aria-valuemin={0} aria-valuemax={100}>
        <div className="h-full bg-primary transition-all" style={{ width: `${view.pct}%` }} />
      </div>
      <p className="text-xs text-muted-foreground">{t(key, values)}</p>
    </div>
  );
}

function InstallButton({
  running,
  failed,
  label,
  runningLabel,
  track,
  onClick,
}: {
  running: boolean;
  failed: boolean;
  label: string;
  runningLabel: string;
  track: string;
  onClick(): void;
}) {
  const { t } = useTranslation();
  return (
    <Button size="sm" className="mt-2 w-full" disabled={running} data-track={track} onClick={onClick}>
      {running && <Loader2 className="size-4 animate-spin" aria-hidden />}
      {running ? runningLabel : failed ? t("gates.tryAgain") : label}
    </Button>
  );
}

export function AppUpdateCard() {
  const { t } = useTranslation();
  const update = useAppUpdate();
  const install = useInstall((onProgress) => installAppUpdate(onProgress));
  const info = update.data;
  if (!info?.available || !info.new_version) return null;
  const started = install.running || install.progress !== null;
  const installing = install.progress?.phase === "install";
  return (
    <Card title={t("gates.appUpdate.title")} track="app-update">
      {!started && (
        <p>
          {t("gates.appUpdate.newVersion")} <b>v{info.new_version}</b>.{" "}
          {info.can_install === false ? t("gates.appUpdate.managed") : t("gates.appUpdate.note")}
        </p>
      )}
      <Link
        to={Routes.WHATS_NEW(`app-${info.new_version}`)}
        data-track="update.app_whats_new"
        className="text-xs text-primary underline-offset-2 hover:underline"
      >
        {t("gates.seeWhatsNew")}
      </Link>
      {started && <Progress progress={install.progress} last="install" />}
      {info.can_install !== false && (
        <InstallButton
          running={install.running}
          failed={install.failed}
          label={t("gates.appUpdate.update")}
          runningLabel={installing ? t("gates.installing") : t("gates.downloading")}
          track="update.app_install"
          onClick={() => void install.start()}
        />
      )}
    </Card>
  );
}

function useEngineInstall(successKey: "gates.engineUpdate.updated" | "toasts.engineDownloaded") {
  const { t } = useTranslation();
  const installed = useEngineInstalled();
  return useInstall(installEngine, (status) => {
    installed(status);
    toast.success(t(successKey));
    send("update", { name: "engine", status: "success", meta: { target: "engine", version: status.version ?? null } });
  });
}

export function EngineDownloadCard() {
  const { t } = useTranslation();
  const status = useEngineStatus();
  const install = useEngineInstall("toasts.engineDownloaded");
  if (!status.data || status.data.installed) return null;
  const started = install.running || install.progress !== null;
  return (
    <Card title={t("gates.engine.title")} track="engine-download">
      {!started && <p>{t("gates.engine.note")}</p>}
      {started && <Progress progress={install.progress} last="extract" />}
      <InstallButton
        running={install.running}
        failed={install.failed}
        label={t("gates.engine.download")}
        runningLabel={install.progress?.phase === "extract" ? t("gates.installing") : t("gates.downloading")}
        track="engine.download"
        onClick={() => void install.start()}
      />
    </Card>
  );
}

export function EngineUpdateCard() {
  const { t } = useTranslation();
  const update = useEngineUpdate();
  const install = useEngineInstall("gates.engineUpdate.updated");
  const info = update.data;
  if (!info?.installed || !info.update_available || !info.latest_version) return null;
  const started = install.running || install.progress !== null;
  return (
    <Card title={t("gates.engineUpdate.title")} track="engine-update">
      {!started && (
        <p>
          {t("gates.engineUpdate.newVersion")} <b>v{info.latest_version}</b>{" "}
          {t("gates.engineUpdate.current", { version: info.current_version ?? "?" })}
        </p>
      )}
      <Link
        to={Routes.WHATS_NEW(`engine-${info.latest_version}`)}
        data-track="update.engine_whats_new"
        className="text-xs text-primary underline-offset-2 hover:underline"
      >
        {t("gates.seeWhatsNew")}
      </Link>
      {started && <Progress progress={install.progress} last="extract" />}
      <InstallButton
        running={install.running}
        failed={install.failed}
        label={t("gates.engineUpdate.update")}
        runningLabel={install.progress?.phase === "extract" ? t("gates.installing") : t("gates.downloading")}
        track="update.engine_install"
        onClick={() => void install.start()}
      />
    </Card>
  );
}

export function ConsentCard() {
  const { t } = useTranslation();
  const consent = useConsent();
  const setConsent = useSetConsent();
  const [saving, setSaving] = useState(false);
  if (consent.data !== "unanswered") return null;
  const answer = async (state: "granted" | "denied") => {
    setSaving(true);
    try {
      await setConsent(state);
    } catch (error) {
      toast.error(errorText(error));
    } finally {
      setSaving(false);
    }
  };
  return (
    <Card title={t("telemetryConsent.title")} track="consent">
      <p className="text-xs text-muted-foreground">{t("telemetryConsent.body")}</p>
      <button
        type="button"
        className="mt-1 text-xs text-primary underline-offset-2 hover:underline"
        data-track="settings.privacy_link"
        onClick={() => void openUrl(PRIVACY_URL)}
      >
        {t("telemetryConsent.privacyLink")}
      </button>
      <div className="mt-2 grid grid-cols-2 gap-2">
        <Button size="sm" disabled={saving} data-track="consent.accept" onClick={() => void answer("granted")}>
          {t("telemetryConsent.accept")}
        </Button>
        <Button size="sm" variant="outline" disabled={saving} data-track="consent.decline" onClick={() => void answer("denied")}>
          {t("telemetryConsent.decline")}
        </Button>
      </div>
    </Card>
  );
}
