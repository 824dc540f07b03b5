// The help button of a page header, its dialog of slides (also opened with F1) and the
// training video dialog.
import { useCallback, useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { CircleHelp, Loader2, PlayCircle } from "lucide-react";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { Dialog } from "@/components/ui/dialog";
import { Tooltip } from "@/components/ui/tooltip";
import { useTrainingVideos, useYoutubeProbe, type TrainingVideo } from "@/lib/api/updates";
import { VIDEO_EMBED_BASE, VIDEO_WATCH_BASE } from "@/lib/links";
import { openUrl } from "@/lib/native/opener";
import { send } from "@/lib/telemetry";

interface Slide {
  title: string;
  paragraphs: string[];
}

// Only a plain id reaches the player's address (the native side already refuses others).
const PLAIN_ID = /^[A-Za-z0-9_-]{1,64}$/;

function useOnline(): boolean {
  const [online, setOnline] = useState(() => (typeof navigator === "undefined" ? true : navigator.onLine));
  useEffect(() => {
    const on = () => setOnline(true);
    const off = () => setOnline(false);
    window.addEventListener("online", on);
    window.addEventListener("offline", off);
    return () => {
      window.removeEventListener("online", on);
      window.removeEventListener("offline", off);
    };
  }, []);
  return online;
}

function VideoDialog({ video, open, onOpenChange }: { video: TrainingVideo; open: boolean; onOpenChange(o: boolean): void }) {
  const { t } = useTranslation();
  const probe = useYoutubeProbe(video.youtube_id, open);
  const online = useOnline();
  const plain = PLAIN_ID.test(video.youtube_id);
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={video.title} closeLabel={t("common.close")} className="max-w-3xl">
      {probe.isFetching ? (
        <div className="flex h-64 items-center justify-center" data-video-state="probing">
          <Loader2 className="size-6 animate-spin" aria-hidden />
        </div>
      ) : probe.data === true && plain ? (
        <iframe
          data-video-state="player"
          className="aspect-video w-full rounded"
          src={`${VIDEO_EMBED_BASE}${video.youtube_id}?rel=0`}
          title={video.title}
          allow="accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture; web-share"
          allowFullScreen
        />
      ) : (
        <div className="space-y-3 py-6 text-center text-sm" data-video-state="unreachable">
          <p>{online ? t("help.video.unreachable") : t("help.video.offline")}</p>
          <div className="flex justify-center gap-2">
            <Button size="sm" variant="outline" onClick={() => void probe.refetch()}>
              {t("help.video.retry")}
            </Button>
            {plain && (
              <Button size="sm" variant="outline" onClick={() => void openUrl(`${VIDEO_WATCH_BASE}${video.youtube_id}`)}>
                {t("help.video.openInYoutube")}
              </Button>
            )}
          </div>
        </div>
      )}
    </Dialog>
  );
}

function HelpDialog({ helpKey, open, onOpenChange }: { helpKey: string; open: boolean; onOpenChange(o: boolean): void }) {
  const { t } = useTranslation();
  // A help key names its page in the catalogue; a screen without one shows an empty page.
  const loose = t as unknown as (key: string, options?: object) => unknown;
  const slides = loose(`help.pages.${helpKey}.slides`, { returnObjects: true, defaultValue: [] }) as Slide[] | string;
  const list = Array.isArray(slides) ? slides : [];
  const [index, setIndex] = useState(0);
  const [videoOpen, setVideoOpen] = useState(false);
  const videos = useTrainingVideos();
  const video = videos.data?.find((v) => v.key === helpKey);
  useEffect(() => {
    if (open) setIndex(0);
  }, [open]);
  const last = list.length - 1;
  const step = useCallback((by: number) => setIndex((i) => Math.max(0, Math.min(last, i + by))), [last]);
  useEffect(() => {
    if (!open || list.length < 2) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "ArrowLeft") step(-1);
      if (e.key === "ArrowRight") step(1);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [open, list.length, step]);
  const slide = list[index];
  const many = list.length > 1;
  return (
    <>
      <Dialog
        open={open}
        onOpenChange={onOpenChange}
        title={String(loose(`help.pages.${helpKey}.title`, { defaultValue: t("help.button") }))}
        closeLabel={t("common.close")}
        footer={
          (many || video) && (
            <div className="flex w-full items-center gap-2">
              {video && (
                <Button size="sm" variant="outline" onClick={() => setVideoOpen(true)}>
                  <PlayCircle className="size-4" aria-hidden />
                  {t("help.watchVideo")}
                </Button>
              )}
              {many && (
                <div className="ml-auto flex items-center gap-2">
                  <Button size="sm" variant="outline" disabled={index === 0} onClick={() => step(-1)}>
                    {t("help.prev")}
                  </Button>
                  <Button size="sm" disabled={index === last} onClick={() => step(1)}>
                    {t("help.next")}
                  </Button>
                </div>
              )}
            </div>
          )
        }
      >
        <div className="h-[18rem] overflow-y-auto" data-help-slide={index}>
          {slide && (
            <>
              <h3 className="mb-2 font-semibold">{slide.title}</h3>
              {slide.paragraphs.map((p, i) => (
                <p key={i} className="mb-2 text-sm">
                  {p}
                </p>
              ))}
            </>
          )}
        </div>
        {many && (
          <div className="flex justify-center gap-1.5">
            {list.map((_, i) => (
              <button
                key={i}
                type="button"
                aria-label={t("help.slideOf", { n: i + 1 })}
                aria-current={i === index ? "step" : undefined}
                className={cn("size-2 rounded-full", i === index ? "bg-primary" : "bg-muted-foreground/30")}
                onClick={() => setIndex(i)}
              />
            ))}
          </div>
        )}
      </Dialog>
      {video && <VideoDialog video={video} open={videoOpen} onOpenChange={setVideoOpen} />}
    </>
  );
}

export function HelpButton({ helpKey }: { helpKey: string }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "F1") return;
      e.preventDefault();
      setOpen(true);
      send("help", { name: helpKey, meta: { via: "f1" } });
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [helpKey]);
  return (
    <>
      <Tooltip text={t("help.button")}>
        <Button
          variant="ghost"
          size="icon"
          aria-label={t("help.button")}
          data-track="help.open"
          onClick={() => {
            setOpen(true);
            send("help", { name: helpKey, meta: { via: "button" } });
          }}
        >
          <CircleHelp className="size-4" aria-hidden />
        </Button>
      </Tooltip>
      <HelpDialog helpKey={helpKey} open={open} onOpenChange={setOpen} />
    </>
  );
}
