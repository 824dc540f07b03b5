// How many hours of its week a class's lessons occupy. Lessons of different groups of one
// division may share hours, so a division takes only its heaviest group's hours, unless a
// teacher or classroom teaches in several of its groups: that resource cannot be in two
// groups at once, so its lessons there follow one another and the division takes at least
// their sum. Every screen that shows a class's load goes through this one module.

export interface LoadItem {
  id: number;
  group_id: number | null;
  hours: number;
  teachers: readonly number[];
  classrooms: readonly number[];
  // The co-taught group; a lesson without one is its own session.
  session: number | null;
}

export interface Culprit {
  teacherId?: number;
  classroomId?: number;
  hours: number;
  lessonIds: number[];
}

export interface DivisionLoad {
  divisionId: number;
  footprint: number;
  heaviest: number;
  sum: number;
  culprit: Culprit | null;
  groups: { groupId: number; hours: number }[];
}

export interface ClassLoad {
  total: number;
  culprit: Culprit | null;
  divisions: DivisionLoad[];
}

interface Accumulator {
  kind: "teacher" | "classroom";
  resourceId: number;
  hours: number;
  lessonIds: number[];
  sessions: Set<string>;
}

const sessionKey = (item: LoadItem) => (item.session === null ? `lesson:${item.id}` : `group:${item.session}`);

function culpritOf(acc: Accumulator): Culprit {
  const who = acc.kind === "teacher" ? { teacherId: acc.resourceId } : { classroomId: acc.resourceId };
  return { ...who, hours: acc.hours, lessonIds: [...acc.lessonIds] };
}

export function computeClassLoad(items: readonly LoadItem[], groupDivision: ReadonlyMap<number, number>): ClassLoad {
  let direct = 0;
  const divisions = new Map<
    number,
    { groups: Map<number, number>; sum: number; resources: Map<string, Accumulator> }
  >();
  for (const item of items) {
    const divisionId = item.group_id === null ? undefined : groupDivision.get(item.group_id);
    if (item.group_id === null || divisionId === undefined) {
      direct += item.hours;
      continue;
    }
    let division = divisions.get(divisionId);
    if (!division) {
      division = { groups: new Map(), sum: 0, resources: new Map() };
      divisions.set(divisionId, division);
    }
    division.groups.set(item.group_id, (division.groups.get(item.group_id) ?? 0) + item.hours);
    division.sum += item.hours;
    const session = sessionKey(item);
    const count = (kind: Accumulator["kind"], resourceId: number) => {
      const key = `${kind}:${resourceId}`;
      let acc = division.resources.get(key);
      if (!acc) {
        acc = { kind, resourceId, hours: 0, lessonIds: [], sessions: new Set() };
        division.resources.set(key, acc);
      }
      if (acc.sessions.has(session)) return;
      acc.sessions.add(session);
      acc.hours += item.hours;
      acc.lessonIds.push(item.id);
    };
    for (const t of new Set(item.teachers)) count("teacher", t);
    for (const c of new Set(item.classrooms)) count("classroom", c);
  }

  let total = direct;
  let classCulprit: Culprit | null = null;
  let classExcess = 0;
  const result: DivisionLoad[] = [];
  for (const [divisionId, division] of divisions) {
    const heaviest = Math.max(0, ...division.groups.values());
    let footprint = heaviest;
    let culprit: Culprit | null = null;
    let excess = 0;
    for (const acc of division.resources.values()) {
      footprint = Math.max(footprint, acc.hours);
      const over = acc.hours - heaviest;
      if (over > excess) {
        excess = over;
        culprit = culpritOf(acc);
      }
    }
    if (culprit && excess > classExcess) {
      classExcess = excess;
      classCulprit = culprit;
    }
    total += footprint;
    result.push({
      divisionId,
      footprint,
      heaviest,
      sum: division.sum,
      culprit,
      groups: [...division.groups].map(([groupId, hours]) => ({ groupId, hours })),
    });
  }
  return { total, culprit: classCulprit, divisions: result };
}

export interface SharedTeacher {
  teacherId: number;
  divisionId: number;
  groupIds: number[];
  lessonIds: number[];
}

// Teachers who teach in two or more groups of one division.
export function findSharedTeachers(items: readonly LoadItem[], groupDivision: ReadonlyMap<number, number>): SharedTeacher[] {
  const cases = new Map<string, SharedTeacher>();
  for (const item of items) {
    if (item.group_id === null) continue;
    const divisionId = groupDivision.get(item.group_id);
    if (divisionId === undefined) continue;
    for (const teacherId of new Set(item.teachers)) {
      const key = `${divisionId}:${teacherId}`;
      let c = cases.get(key);
      if (!c) {
        c = { teacherId, divisionId, groupIds: [], lessonIds: [] };
        cases.set(key, c);
      }
      if (!c.groupIds.includes(item.group_id)) c.groupIds.push(item.group_id);
      c.lessonIds.push(item.id);
    }
  }
  return [...cases.values()].filter((c) => c.groupIds.length >= 2);
}

export interface ResourceHours {
  teachers: Map<number, number>;
  classrooms: Map<number, number>;
}

// The weekly hours of every teacher and classroom, a co-taught session counted once.
export function resourceWeeklyHours(items: readonly LoadItem[]): ResourceHours {
  const out: ResourceHours = { teachers: new Map(), classrooms: new Map() };
  const seen = new Set<string>();
  const add = (map: Map<number, number>, kind: string, id: number, item: LoadItem) => {
    const key = `${kind}:${id}:${sessionKey(item)}`;
    if (seen.has(key)) return;
    seen.add(key);
    map.set(id, (map.get(id) ?? 0) + item.hours);
  };
  for (const item of items) {
    for (const t of new Set(item.teachers)) add(out.teachers, "t", t, item);
    for (const c of new Set(item.classrooms)) add(out.classrooms, "c", c, item);
  }
  return out;
}

// A lesson row as the load computation reads it.
export interface LessonLike {
  id: number;
  group_id: number | null;
  division_id?: number | null;
  weekly_hours: number;
  teachers: readonly { id: number }[];
  classrooms: readonly { id: number }[];
  lesson_group_id: number | null;
}

export function lessonLoadItem(lesson: LessonLike): LoadItem {
  return {
    id: lesson.id,
    group_id: lesson.group_id,
    hours: lesson.weekly_hours,
    teachers: lesson.teachers.map((t) => t.id),
    classrooms: lesson.classrooms.map((c) => c.id),
    session: lesson.lesson_group_id,
  };
}

// The group-to-division map carried by the lesson rows themselves.
export function divisionMapOfLessons(lessons: readonly LessonLike[]): Map<number, number> {
  const map = new Map<number, number>();
  for (const l of lessons) if (l.group_id !== null && l.division_id != null) map.set(l.group_id, l.division_id);
  return map;
}

export function divisionMapOf(divisions: readonly { id: number; groups: readonly { id: number }[] }[]): Map<number, number> {
  const map = new Map<number, number>();
  for (const d of divisions) for (const g of d.groups) map.set(g.id, d.id);
  return map;
}

// The hours of a class-subject row: its own, else its subject's, else none.
export function effectiveHours(row: { weekly_hours: number | null }, subject?: { weekly_hours: number } | null): number {
  return row.weekly_hours ?? subject?.weekly_hours ?? 0;
}

// The summary bar's simple load: whole-class hours plus each division's heaviest group.
export function simpleLoad(items: readonly LoadItem[], groupDivision: ReadonlyMap<number, number>): number {
  const load = computeClassLoad(
    items.map((i) => ({ ...i, teachers: [], classrooms: [] })),
    groupDivision,
  );
  return load.total;
}
