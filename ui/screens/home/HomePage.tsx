// "/": the record counts, the application's versions and the maker's links.
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import { BookOpen, DoorOpen, ExternalLink, GraduationCap, Mail, Users } from "lucide-react";
import { PageHeader } from "@/app/PageHeader";
import { Routes } from "@/app/paths";
import { Button } from "@/components/ui/button";
import { Badge } from "@/components/ui/input";
import { Tooltip } from "@/components/ui/tooltip";
import { useClasses } from "@/lib/api/classes";
import { useClassrooms } from "@/lib/api/classrooms";
import { useSubjects } from "@/lib/api/subjects";
import { useTeachers } from "@/lib/api/teachers";
import { CONTACT_URL, PRIVACY_URL, TERMS_URL, WEBSITE_URL } from "@/lib/links";
import { openUrl } from "@/lib/native/opener";
import { useAppVersionText, useEngineVersionText, useUpdateFlags, VersionLine } from "./versionLines";

function Tile({ to, label, count, icon }: { to: string; label: string; count: number | undefined; icon: ReactNode }) {
  return (
    <Link to={to} data-tile={to} className="flex items-center justify-between rounded-lg border p-4 hover:bg-accent">
      <div>
        <div className="text-sm text-muted-foreground">{label}</div>
        <div className="text-2xl font-semibold" data-count>
          {count ?? "…"}
        </div>
      </div>
      <span className="text-muted-foreground [&>svg]:size-6">{icon}</span>
    </Link>
  );
}

function CardBox({ title, badge, children }: { title: string; badge?: ReactNode; children: ReactNode }) {
  return (
    <section className="rounded-lg border p-4" aria-label={title}>
      <h2 className="mb-2 flex items-center gap-2 text-sm font-semibold">
        {title}
        {badge}
      </h2>
      {children}
    </section>
  );
}

export default function HomePage() {
  const { t } = useTranslation();
  const subjects = useSubjects();
  const classes = useClasses();
  const teachers = useTeachers();
  const classrooms = useClassrooms();
  const flags = useUpdateFlags();
  const appVersion = useAppVersionText();
  const engineVersion = useEngineVersionText();
  const links = [
    { key: "website", url: WEBSITE_URL, icon: <ExternalLink aria-hidden /> },
    { key: "privacy", url: PRIVACY_URL, icon: <ExternalLink aria-hidden /> },
    { key: "terms", url: TERMS_URL, icon: <ExternalLink aria-hidden /> },
    { key: "contact", url: CONTACT_URL, icon: <Mail aria-hidden /> },
  ] as const;
  return (
    <div className="pb-10">
      <PageHeader title={t("nav.home")} description={t("pages.home.overview")} helpKey="home" />
      <div className="space-y-4 px-6">
        <div className="grid grid-cols-2 gap-3 xl:grid-cols-4">
          <Tile to={Routes.SUBJECTS} label={t("nav.subjects")} count={subjects.data?.length} icon={<BookOpen />} />
          <Tile to={Routes.CLASSES} label={t("nav.classes")} count={classes.data?.length} icon={<GraduationCap />} />
          <Tile to={Routes.TEACHERS} label={t("nav.teachers")} count={teachers.data?.length} icon={<Users />} />
          <Tile to={Routes.CLASSROOMS} label={t("nav.classrooms")} count={classrooms.data?.length} icon={<DoorOpen />} />
        </div>
        <div className="grid gap-4 md:grid-cols-2">
          <CardBox
            title={t("pages.home.appInfo")}
            badge={(flags.app || flags.engine) && <Badge>{t("settings.versions.updateAvailable")}</Badge>}
          >
            <VersionLine label={t("settings.versions.app")} value={appVersion} />
            <VersionLine label={t("settings.versions.engine")} value={engineVersion} />
          </CardBox>
          <CardBox title={t("pages.home.links.title")}>
            <div className="grid grid-cols-2 gap-2">
              {links.map((l) => (
                <Tooltip
                  key={l.key}
                  text={t(l.key === "contact" ? "pages.home.links.opensEmail" : "pages.home.links.opensBrowser")}
                >
                  <Button variant="outline" size="sm" data-track={`home.link_${l.key}`} onClick={() => void openUrl(l.url)}>
                    <span className="[&>svg]:size-4">{l.icon}</span>
                    {t(`pages.home.links.${l.key}`)}
                  </Button>
                </Tooltip>
              ))}
            </div>
            <hr className="my-3" />
            <p className="truncate text-xs text-muted-foreground">{t("pages.home.links.copyright")}</p>
          </CardBox>
        </div>
      </div>
    </div>
  );
}
