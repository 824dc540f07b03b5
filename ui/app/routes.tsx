// The route table. Two top-level routes: the print route of a timetable (outside the shell,
// added with its screen) and the shell with its screens. There is no catch-all route: an
// address outside the table gets the router's own not-found display.
import { createBrowserRouter, type RouteObject } from "react-router";
import { shellChildren } from "./screens";
import { Shell } from "./Shell";

export const routeTable: RouteObject[] = [{ path: "/", element: <Shell />, children: shellChildren }];

export function createRouter() {
  return createBrowserRouter(routeTable);
}
