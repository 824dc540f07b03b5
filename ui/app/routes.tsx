// The route table. Two top-level routes: the print route of a timetable (outside the shell,
// in an error boundary of its own) and the shell with its screens. An address
// outside the table goes to the home screen (see shellChildren).
import { createBrowserRouter, type RouteObject } from "react-router";
import { ErrorBoundary } from "./ErrorBoundary";
import { Routes } from "./paths";
import { lazyScreen, shellChildren } from "./screens";
import { Shell } from "./Shell";

export const routeTable: RouteObject[] = [
  {
    path: Routes.SCHEDULE_PRINT(),
    element: <ErrorBoundary resetKey="print">{lazyScreen(() => import("@/screens/schedules/print/PrintPage"))}</ErrorBoundary>,
  },
  { path: "/", element: <Shell />, children: shellChildren },
];

export function createRouter() {
  return createBrowserRouter(routeTable);
}
