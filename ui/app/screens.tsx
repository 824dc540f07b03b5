// The screens inside the shell, in route-table order. A screen's issue adds its route here
// (which also enables its navigation entry); until then it stays out.
import { lazy, Suspense, type ComponentType } from "react";
import { Navigate, matchRoutes, type RouteObject } from "react-router";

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

export const shellChildren: RouteObject[] = [
  ...LESSON_REDIRECTS.map((path) => ({ path, element: <Navigate to="/lesson-planning" replace /> })),
];

// True when an address leads to a screen of the table; "/" is always the shell itself.
export function hasScreen(path: string, children: RouteObject[] = shellChildren): boolean {
  const pathname = path.split("?")[0];
  if (pathname === "/") return true;
  return matchRoutes([{ path: "/", children }], pathname) !== null;
}
