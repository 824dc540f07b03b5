// The route table. Two top-level routes: the print route of a timetable (outside the shell;
// the not-ready notice until its screen comes) and the shell with its screens. An address
// outside the table goes to the home screen (see shellChildren).
import { createBrowserRouter, type RouteObject } from "react-router";
import { NotReady } from "@/components/NotReady";
import { Routes } from "./paths";
import { shellChildren } from "./screens";
import { Shell } from "./Shell";

export const routeTable: RouteObject[] = [
  { path: Routes.SCHEDULE_PRINT(), element: <NotReady /> },
  { path: "/", element: <Shell />, children: shellChildren },
];

export function createRouter() {
  return createBrowserRouter(routeTable);
}
