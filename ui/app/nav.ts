// The navigation model: the home entry and three groups. Each label key is also the
// entry's click name.
import type { LucideIcon } from "lucide-react";
import {
  Archive,
  BookOpen,
  Building2,
  CalendarDays,
  CalendarRange,
  ClipboardList,
  Clock,
  DoorOpen,
  GraduationCap,
  Home,
  MapPin,
  MonitorSmartphone,
  Settings,
  Sparkles,
  Table2,
  UserRoundCheck,
  Users,
  CalendarClock,
  Timer,
} from "lucide-react";
import { Routes } from "./paths";

export type NavLabel =
  | "nav.home"
  | "nav.institution"
  | "nav.schoolHours"
  | "nav.calendar"
  | "nav.subjects"
  | "nav.classes"
  | "nav.teachers"
  | "nav.classrooms"
  | "nav.dutyLocations"
  | "nav.lessonPlanning"
  | "nav.schedules"
  | "nav.dutySchedules"
  | "nav.substitutions"
  | "nav.puantaj"
  | "nav.monitor"
  | "nav.backup"
  | "nav.newYear"
  | "nav.whatsNew"
  | "nav.settings";

export type NavEntry =
  | { label: NavLabel; icon: LucideIcon; to: string }
  | { label: NavLabel; icon: LucideIcon; action: "newYear" };

export interface NavGroup {
  label: "nav.groups.basicData" | "nav.groups.planning" | "nav.groups.system";
  entries: NavEntry[];
}

export const HOME_ENTRY: NavEntry = { label: "nav.home", icon: Home, to: Routes.HOME };

export const NAV_GROUPS: NavGroup[] = [
  {
    label: "nav.groups.basicData",
    entries: [
      { label: "nav.institution", icon: Building2, to: Routes.INSTITUTION },
      { label: "nav.schoolHours", icon: Clock, to: Routes.SCHOOL_HOURS },
      { label: "nav.calendar", icon: CalendarDays, to: Routes.CALENDAR },
      { label: "nav.subjects", icon: BookOpen, to: Routes.SUBJECTS },
      { label: "nav.classes", icon: GraduationCap, to: Routes.CLASSES },
      { label: "nav.teachers", icon: Users, to: Routes.TEACHERS },
      { label: "nav.classrooms", icon: DoorOpen, to: Routes.CLASSROOMS },
      { label: "nav.dutyLocations", icon: MapPin, to: Routes.DUTY_LOCATIONS },
    ],
  },
  {
    label: "nav.groups.planning",
    entries: [
      { label: "nav.lessonPlanning", icon: ClipboardList, to: Routes.LESSON_PLANNING() },
      { label: "nav.schedules", icon: Table2, to: Routes.SCHEDULES },
      { label: "nav.dutySchedules", icon: CalendarClock, to: Routes.DUTY_SCHEDULES },
      { label: "nav.substitutions", icon: UserRoundCheck, to: Routes.SUBSTITUTIONS },
      { label: "nav.puantaj", icon: Timer, to: Routes.PUANTAJ() },
      { label: "nav.monitor", icon: MonitorSmartphone, to: Routes.MONITOR },
    ],
  },
  {
    label: "nav.groups.system",
    entries: [
      { label: "nav.backup", icon: Archive, to: Routes.BACKUP },
      { label: "nav.newYear", icon: CalendarRange, action: "newYear" },
      { label: "nav.whatsNew", icon: Sparkles, to: Routes.WHATS_NEW() },
      { label: "nav.settings", icon: Settings, to: Routes.SETTINGS },
    ],
  },
];

// An entry is active on its own address and, except home, on every address below it.
export function isActive(to: string, pathname: string): boolean {
  if (to === "/") return pathname === "/";
  return pathname === to || pathname.startsWith(to);
}
