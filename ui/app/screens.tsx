// The screens inside the shell, in route-table order. A screen's issue adds its route here
// (which also enables its navigation entry); until then its address shows the shell with
// the not-ready notice.
import { lazy, Suspense, type ComponentType } from "react";
import { Navigate, matchRoutes, type RouteObject } from "react-router";
import { NotReady } from "@/components/NotReady";

// A screen loaded on first visit. Its loading, and a failure to load, happen inside the
// shell's error boundary.
export function lazyScreen(load: () => Promise<{ default: ComponentType }>) {
  const Screen = lazy(load);
  return (
    <Suspense fallback={null}>
      <Screen />
    </Suspense>
  );
}

// Old addresses of the lesson screens; the redirect replaces the history entry.
const LESSON_REDIRECTS = ["assignments/lessons", "assignments/teachers", "assignments/classrooms", "lesson-groups"];

const builtScreens: RouteObject[] = [
  { index: true, element: lazyScreen(() => import("@/screens/home/HomePage")) },
  { path: "settings", element: lazyScreen(() => import("@/screens/home/SettingsPage")) },
  { path: "whats-new", element: lazyScreen(() => import("@/screens/updates/WhatsNewPage")) },
  { path: "subjects", element: lazyScreen(() => import("@/screens/masterData/SubjectsPage")) },
  { path: "teachers", element: lazyScreen(() => import("@/screens/masterData/TeachersPage")) },
  { path: "classes", element: lazyScreen(() => import("@/screens/masterData/ClassesPage")) },
  { path: "classrooms", element: lazyScreen(() => import("@/screens/masterData/ClassroomsPage")) },
  { path: "duty-locations", element: lazyScreen(() => import("@/screens/masterData/DutyLocationsPage")) },
  { path: "institution", element: lazyScreen(() => import("@/screens/schoolWeek/InstitutionPage")) },
  { path: "school-hours", element: lazyScreen(() => import("@/screens/schoolWeek/SchoolHoursPage")) },
  { path: "schedules", element: lazyScreen(() => import("@/screens/schedules/SchedulesPage")) },
  { path: "schedules/:id", element: lazyScreen(() => import("@/screens/schedules/ScheduleDetailPage")) },
  { path: "duty-schedules", element: lazyScreen(() => import("@/screens/duty/DutySchedulesPage")) },
  { path: "duty-schedules/:id", element: lazyScreen(() => import("@/screens/duty/DutyScheduleDetailPage")) },
  { path: "substitutions", element: lazyScreen(() => import("@/screens/days/SubstitutionsPage")) },
  { path: "calendar", element: lazyScreen(() => import("@/screens/days/CalendarPage")) },
  { path: "monitor", element: lazyScreen(() => import("@/screens/monitor/MonitorPage")) },
  { path: "puantaj", element: lazyScreen(() => import("@/screens/timesheet/PuantajPage")) },
  { path: "lesson-planning", element: lazyScreen(() => import("@/screens/lessons/LessonPlanningPage")) },
  { path: "backup", element: lazyScreen(() => import("@/screens/backup/BackupPage")) },
  ...LESSON_REDIRECTS.map((path) => ({ path, element: <Navigate to="/lesson-planning" replace /> })),
];

// Every address of the route table inside the shell ("" is the home screen).
export const SHELL_PATHS = [
  "",
  "subjects",
  "teachers",
  "classes",
  "classrooms",
  "institution",
  "school-hours",
  "lesson-planning",
  "schedules",
  "schedules/:id",
  "duty-locations",
  "duty-schedules",
  "duty-schedules/:id",
  "substitutions",
  "puantaj",
  "calendar",
  "monitor",
  "backup",
  "settings",
  "whats-new",
] as const;

const NOT_READY = { notReady: true };

function isBuilt(path: string): boolean {
  return path === "" ? builtScreens.some((r) => r.index) : builtScreens.some((r) => r.path === path);
}

// The addresses whose screens are not built yet, then any other address, which goes home
// (replacing its history entry, like the old lesson addresses).
const notReadyScreens: RouteObject[] = SHELL_PATHS.filter((p) => !isBuilt(p)).map((path) =>
  path === "" ? { index: true, element: <NotReady />, handle: NOT_READY } : { path, element: <NotReady />, handle: NOT_READY },
);

export const shellChildren: RouteObject[] = [
  ...builtScreens,
  ...notReadyScreens,
  { path: "*", element: <Navigate to="/" replace /> },
];

// True when an address leads to a built screen; "/" is always the shell itself.
export function hasScreen(path: string, children: RouteObject[] = shellChildren): boolean {
  const pathname = path.split("?")[0];
  if (pathname === "/") return true;
  const matches = matchRoutes<RouteObject>([{ path: "/", children }], pathname);
  const leaf = matches?.[matches.length - 1]?.route;
  return leaf !== undefined && leaf.path !== "*" && !(leaf.handle as typeof NOT_READY | undefined)?.notReady;
}
