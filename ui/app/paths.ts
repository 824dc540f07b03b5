// Route builders: the one way screens form addresses.
function withQuery(path: string, key: string, value: string | number | null | undefined, skip: string[] = []) {
  if (value === undefined || value === null || value === "" || skip.includes(String(value))) return path;
  return `${path}?${key}=${encodeURIComponent(String(value))}`;
}

function withId(pattern: string, id: number | string | undefined) {
  return id === undefined ? pattern : pattern.replace(":id", encodeURIComponent(String(id)));
}

export const Routes = {
  HOME: "/",
  SUBJECTS: "/subjects",
  TEACHERS: "/teachers",
  CLASSES: "/classes",
  CLASSROOMS: "/classrooms",
  INSTITUTION: "/institution",
  SCHOOL_HOURS: "/school-hours",
  DUTY_LOCATIONS: "/duty-locations",
  DUTY_SCHEDULES: "/duty-schedules",
  SCHEDULES: "/schedules",
  SUBSTITUTIONS: "/substitutions",
  CALENDAR: "/calendar",
  MONITOR: "/monitor",
  BACKUP: "/backup",
  SETTINGS: "/settings",
  LESSON_PLANNING: (focus?: string) => withQuery("/lesson-planning", "focus", focus, ["all"]),
  SCHEDULE_DETAIL: (id?: number | string) => withId("/schedules/:id", id),
  SCHEDULE_PRINT: (id?: number | string) => withId("/schedules/:id/print", id),
  DUTY_SCHEDULE_DETAIL: (id?: number | string) => withId("/duty-schedules/:id", id),
  PUANTAJ: (month?: string) => withQuery("/puantaj", "month", month),
  WHATS_NEW: (v?: string) => withQuery("/whats-new", "v", v),
} as const;
