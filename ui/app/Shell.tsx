// The frame around every screen: the navigation sidebar, the header bar, the content area
// inside its error boundary, and the card stack in the bottom-right corner.
import { useEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { Link, Outlet, useLocation } from "react-router";
import { PanelLeft } from "lucide-react";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { followCardStack, followHeaderRoom } from "@/components/ui/noticeArea";
import { Sidebar, SidebarProvider, useSidebar } from "@/components/ui/sidebar";
import { ErrorBoundary } from "./ErrorBoundary";
import { InForceSummary } from "./InForceSummary";
import { HOME_ENTRY, NAV_GROUPS, isActive, type NavEntry } from "./nav";
import { RenderProbe } from "./RenderProbe";
import { hasScreen } from "./screens";
import { AccountUiProvider, FeedbackUiProvider, NewYearUiProvider, shellParts, useNewYearUi } from "./shellUi";

const entryClass =
  "flex h-8 w-full items-center gap-2 rounded-md px-2 text-sm transition-colors [&>svg]:size-4 [&>svg]:shrink-0";

function NavItem({ entry }: { entry: NavEntry }) {
  const { t } = useTranslation();
  const { pathname } = useLocation();
  const { closeSheet } = useSidebar();
  const newYear = useNewYearUi();
  const Icon = entry.icon;
  const label = t(entry.label);

  if ("to" in entry && hasScreen(entry.to)) {
    const active = isActive(entry.to.split("?")[0], pathname);
    return (
      <li>
        <Link
          to={entry.to}
          data-track={entry.label}
          aria-current={active ? "page" : undefined}
          className={cn(
            entryClass,
            active
              ? "bg-sidebar-accent font-medium text-sidebar-accent-foreground"
              : "hover:bg-sidebar-accent/70 hover:text-sidebar-accent-foreground",
          )}
        >
          <Icon aria-hidden />
          <span className="truncate">{label}</span>
          {entry.label === "nav.whatsNew" && !active && shellParts.whatsNewDot && <shellParts.whatsNewDot />}
        </Link>
      </li>
    );
  }
  if ("action" in entry && newYear.available) {
    return (
      <li>
        <button
          type="button"
          data-track={entry.label}
          className={cn(entryClass, "hover:bg-sidebar-accent/70")}
          onClick={() => {
            closeSheet();
            newYear.openNewYear();
          }}
        >
          <Icon aria-hidden />
          <span className="truncate">{label}</span>
        </button>
      </li>
    );
  }
  // Its screen or dialog is not part of this build yet.
  return (
    <li>
      <span aria-disabled="true" className={cn(entryClass, "cursor-default text-muted-foreground/70")}>
        <Icon aria-hidden />
        <span className="truncate">{label}</span>
      </span>
    </li>
  );
}

function NavigationContent() {
  const { t } = useTranslation();
  const FeedbackButton = shellParts.feedbackButton;
  return (
    <>
      <div className="flex h-14 items-center gap-2 px-3">
        <img src="/logo.svg" alt={t("common.appName")} className="invert-on-dark size-7 rounded-md" />
        <span className="truncate text-sm font-semibold">{t("common.appName")}</span>
      </div>
      <div className="flex-1 overflow-y-auto px-2 pb-2">
        <ul className="mb-2">
          <NavItem entry={HOME_ENTRY} />
        </ul>
        {NAV_GROUPS.map((group) => (
          <section key={group.label} className="mb-2" aria-labelledby={`nav-${group.label}`} data-nav-group={group.label}>
            <h2
              id={`nav-${group.label}`}
              className="px-2 pt-2 pb-1 text-[11px] font-semibold tracking-wide text-muted-foreground uppercase"
            >
              {t(group.label)}
            </h2>
            <ul className="space-y-0.5">
              {group.entries.map((entry) => (
                <NavItem key={entry.label} entry={entry} />
              ))}
            </ul>
          </section>
        ))}
      </div>
      <div className="space-y-1 border-t border-sidebar-border p-2">
        <InForceSummary />
        {FeedbackButton && <FeedbackButton />}
      </div>
    </>
  );
}

// The notifications show in the free room between the sidebar button and the buttons at
// the right (noticeArea.ts).
function HeaderBar() {
  const { t } = useTranslation();
  const { toggle } = useSidebar();
  const right = [shellParts.setupBadge, shellParts.warningsBadge, shellParts.accountMenu];
  const header = useRef<HTMLElement>(null);
  const end = useRef<HTMLDivElement>(null);
  useEffect(() => followHeaderRoom(header.current, end.current), []);
  return (
    <header ref={header} className="flex h-10 shrink-0 items-center gap-2 overflow-x-auto border-b px-2">
      <Button
        variant="ghost"
        size="icon"
        onClick={toggle}
        aria-label={t("nav.toggleSidebar")}
        data-track="sidebar.toggle"
        aria-keyshortcuts="Control+B"
      >
        <PanelLeft className="size-4" aria-hidden />
      </Button>
      <div ref={end} className="ml-auto flex items-center gap-2">
        {right.map((Part, i) => Part && <Part key={i} />)}
      </div>
    </header>
  );
}

// In a wide window the cards lie over the content, fixed in the bottom-right corner; the
// content area keeps as much room at the end of its scroll as the stack is tall, so that
// whatever lies under the cards can be scrolled clear of them. In a narrow window they
// are a strip below the content. A card with nothing to say renders nothing, so an empty
// stack takes no room.
function CardStack() {
  const { narrow } = useSidebar();
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => followCardStack(narrow ? null : ref.current), [narrow]);
  if (shellParts.cards.length === 0) return null;
  return (
    <div
      ref={ref}
      data-card-stack
      className={cn(
        "flex flex-col gap-2 empty:hidden",
        narrow ? "border-t p-2" : "fixed right-4 bottom-4 z-40 w-[18rem]",
      )}
    >
      {shellParts.cards.map((Card, i) => (
        <Card key={i} />
      ))}
    </div>
  );
}

function MainArea() {
  const { pathname } = useLocation();
  return (
    <div className="flex h-full min-w-0 flex-1 flex-col">
      <HeaderBar />
      <main className="relative min-h-0 flex-1 overflow-auto pb-[var(--card-stack)]" id="content">
        <ErrorBoundary resetKey={pathname}>
          <RenderProbe />
          <Outlet />
        </ErrorBoundary>
      </main>
      <CardStack />
    </div>
  );
}

export function Shell() {
  const { t } = useTranslation();
  const FeedbackPanel = shellParts.feedbackPanel;
  return (
    <SidebarProvider>
      <AccountUiProvider>
        <FeedbackUiProvider>
          <NewYearUiProvider>
            <Sidebar title={t("common.appName")}>
              <NavigationContent />
            </Sidebar>
            <MainArea />
            {FeedbackPanel && <FeedbackPanel />}
          </NewYearUiProvider>
        </FeedbackUiProvider>
      </AccountUiProvider>
    </SidebarProvider>
  );
}
