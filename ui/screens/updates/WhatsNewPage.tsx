// "/whats-new": the roadmap and the paged release notes, the scroll to a release named in
// the address, and the seen marker of the navigation's dot.
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useSearchParams } from "react-router";
import { Bug, Cpu, Hammer, Loader2, MessageSquare, Monitor, Rocket } from "lucide-react";
import { PageHeader } from "@/app/PageHeader";
import { useFeedbackUi } from "@/app/shellUi";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { Badge } from "@/components/ui/input";
import { formatDate } from "@/lib/dateText";
import { currentLanguage } from "@/lib/i18n";
import { getVersion } from "@/lib/native/app";
import { useChangelog, useEngineVersion, useRoadmap, type ChangelogItem, type RoadmapKey } from "@/lib/api/updates";
import { isOlder, releaseKey } from "@/lib/versions";
import { markWhatsNewSeen } from "./whatsNewSeen";
import { ReleaseNotes } from "./ReleaseNotes";

const SECTIONS: { key: RoadmapKey; icon: typeof Hammer; tone: string }[] = [
  { key: "in_progress", icon: Hammer, tone: "text-blue-600" },
  { key: "planned", icon: Rocket, tone: "text-emerald-600" },
  { key: "known_bug", icon: Bug, tone: "text-amber-600" },
];

function useAppVersion(): string | null {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    getVersion().then(setVersion, () => setVersion(null));
  }, []);
  return version;
}

function ReleaseCard({ item, installed, highlighted }: { item: ChangelogItem; installed: string | null; highlighted: boolean }) {
  const { t, i18n } = useTranslation();
  const body = useRef<HTMLDivElement>(null);
  const [tall, setTall] = useState(false);
  const [open, setOpen] = useState(false);
  useEffect(() => {
    const el = body.current;
    if (el) setTall(el.scrollHeight > 360);
  }, [item.markdown]);
  const Icon = item.kind === "engine" ? Cpu : Monitor;
  const badge =
    installed === item.version ? t("whatsNew.installed") : installed && isOlder(installed, item.version) ? t("whatsNew.new") : null;
  return (
    <article
      id={`release-${releaseKey(item.kind, item.version)}`}
      className={cn("rounded-lg border p-4 transition-shadow", highlighted && "ring-2 ring-primary")}
    >
      <header className="flex items-center gap-2 text-sm">
        <Icon className="size-4 text-muted-foreground" aria-hidden />
        <span>{t(`whatsNew.kind.${item.kind}`)}</span>
        <b>{item.version}</b>
        {badge && <Badge>{badge}</Badge>}
        <span className="ml-auto text-xs text-muted-foreground">{formatDate(item.released_at, currentLanguage(i18n), "dayMonthNameYear")}</span>
      </header>
      <div
        ref={body}
        className={cn("relative overflow-hidden", tall && !open && "max-h-[260px]")}
      >
        <ReleaseNotes markdown={item.markdown} />
        {tall && !open && <div className="pointer-events-none absolute inset-x-0 bottom-0 h-12 bg-gradient-to-t from-background" />}
      </div>
      {tall && (
        <button
          type="button"
          className="mt-1 text-xs text-primary"
          data-track={open ? "whats_new.collapse" : "whats_new.expand"}
          onClick={() => setOpen(!open)}
        >
          {open ? t("whatsNew.showLess") : t("whatsNew.showMore")}
        </button>
      )}
    </article>
  );
}

function Roadmap() {
  const { t } = useTranslation();
  const roadmap = useRoadmap();
  if (!roadmap.data) return null;
  const shown = SECTIONS.filter((s) => (roadmap.data?.[s.key]?.length ?? 0) > 0);
  if (shown.length === 0) return null;
  return (
    <div className="grid gap-3 md:grid-cols-3">
      {shown.map(({ key, icon: Icon, tone }) => (
        <section key={key} className="rounded-lg border p-4" data-roadmap={key}>
          <h2 className="mb-2 flex items-center gap-2 text-sm font-semibold">
            <Icon className={cn("size-4", tone)} aria-hidden />
            {t(`whatsNew.sections.${key}`)}
          </h2>
          <ul className="list-disc space-y-1 pl-5 text-sm">
            {roadmap.data?.[key]?.map((item) => <li key={item.id}>{item.text}</li>)}
          </ul>
        </section>
      ))}
    </div>
  );
}

export default function WhatsNewPage() {
  const { t } = useTranslation();
  const feedback = useFeedbackUi();
  const changelog = useChangelog();
  const engineVersion = useEngineVersion();
  const appVersion = useAppVersion();
  const [params, setParams] = useSearchParams();
  const wanted = params.get("v");
  const [highlight, setHighlight] = useState<string | null>(null);
  const marker = useRef<HTMLDivElement>(null);

  const items = changelog.data?.pages.flatMap((p) => p.items) ?? [];
  const firstId = items[0]?.id;
  useEffect(() => {
    if (firstId) markWhatsNewSeen(firstId);
  }, [firstId]);

  const canLoadMore = changelog.hasNextPage && !changelog.isFetchingNextPage && !changelog.isFetchNextPageError;
  const { fetchNextPage } = changelog;

  // The next page once the marker after the last card comes within 200 px of view.
  useEffect(() => {
    const el = marker.current;
    if (!el || !canLoadMore) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((e) => e.isIntersecting)) void fetchNextPage();
      },
      { rootMargin: "200px" },
    );
    observer.observe(el);
    return () => observer.disconnect();
  }, [canLoadMore, fetchNextPage, items.length]);

  // A release named in the address: scrolled to once on the page, pages loaded until then.
  useEffect(() => {
    if (!wanted || !changelog.data) return;
    const card = document.getElementById(`release-${wanted}`);
    if (card) {
      card.scrollIntoView({ behavior: "smooth", block: "start" });
      setHighlight(wanted);
      const timer = window.setTimeout(() => setHighlight(null), 2500);
      const next = new URLSearchParams(params);
      next.delete("v");
      setParams(next, { replace: true });
      return () => window.clearTimeout(timer);
    }
    if (canLoadMore) void fetchNextPage();
    return undefined;
  }, [wanted, changelog.data, canLoadMore, fetchNextPage, params, setParams]);

  const installedOf = (item: ChangelogItem) => (item.kind === "app" ? appVersion : (engineVersion.data ?? null));
  const firstFailed = changelog.isError && items.length === 0;

  return (
    <div className="pb-10">
      <PageHeader
        title={t("whatsNew.title")}
        description={t("whatsNew.description")}
        helpKey="whatsNew"
        actions={
          <Button
            variant="outline"
            size="sm"
            data-track="whats_new.feedback"
            onClick={() => feedback.available && !feedback.open && feedback.setOpen(true)}
          >
            <MessageSquare className="size-4" aria-hidden />
            {t("feedback.title")}
          </Button>
        }
      />
      <div className="space-y-6 px-6">
        <Roadmap />
        <section className="space-y-3" aria-labelledby="release-notes">
          <h2 id="release-notes" className="text-base font-semibold">
            {t("whatsNew.releaseNotes")}
          </h2>
          {changelog.isPending &&
            [0, 1, 2].map((i) => <div key={i} data-placeholder className="h-28 animate-pulse rounded-lg border bg-muted/40" />)}
          {firstFailed && (
            <div className="flex items-center gap-3 text-sm">
              <span>{t("whatsNew.loadError")}</span>
              <Button size="sm" variant="outline" onClick={() => void changelog.refetch()}>
                {t("whatsNew.retry")}
              </Button>
            </div>
          )}
          {changelog.isSuccess && items.length === 0 && <p className="text-sm text-muted-foreground">{t("whatsNew.empty")}</p>}
          {items.map((item) => (
            <ReleaseCard
              key={item.id}
              item={item}
              installed={installedOf(item)}
              highlighted={highlight === releaseKey(item.kind, item.version)}
            />
          ))}
          <div ref={marker} aria-hidden className="h-px" />
          {changelog.isFetchingNextPage && (
            <p className="flex items-center gap-2 text-sm text-muted-foreground">
              <Loader2 className="size-4 animate-spin" aria-hidden />
              {t("whatsNew.loadingMore")}
            </p>
          )}
          {changelog.isFetchNextPageError && (
            <p className="flex items-center gap-2 text-sm">
              {t("whatsNew.loadError")}
              <Button size="sm" variant="ghost" onClick={() => void fetchNextPage()}>
                {t("whatsNew.retry")}
              </Button>
            </p>
          )}
        </section>
      </div>
    </div>
  );
}

