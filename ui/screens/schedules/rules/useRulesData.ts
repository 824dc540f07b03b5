// What the rules dialog reads: the version's rules and blocked hours, the flexibility
// analysis, and the master data that names and scopes them.
import { useClasses } from "@/lib/api/classes";
import { useClassDivisions, useClassSubjects } from "@/lib/api/lessons";
import {
  useBlockedHours,
  useClassSubjectConfigs,
  useFlexibility,
  useGlobalConfig,
  useSubjectConfigs,
  useTeacherConfigs,
} from "@/lib/api/scheduleRules";
import { useSchoolHours } from "@/lib/api/schoolHours";
import { useSubjects } from "@/lib/api/subjects";
import { useTeacherClassSubjects, useTeachers } from "@/lib/api/teachers";

export function useRulesData(scheduleId: number) {
  const q = {
    global: useGlobalConfig(scheduleId),
    teacherConfigs: useTeacherConfigs(scheduleId),
    subjectConfigs: useSubjectConfigs(scheduleId),
    classSubjectConfigs: useClassSubjectConfigs(scheduleId),
    blocked: useBlockedHours(scheduleId),
    flex: useFlexibility(scheduleId),
    teachers: useTeachers(),
    classes: useClasses(),
    subjects: useSubjects(),
    classSubjects: useClassSubjects(),
    teacherLinks: useTeacherClassSubjects(),
    divisions: useClassDivisions(null),
    schoolHours: useSchoolHours(),
  };
  // The flexibility line may be missing (a failed analysis shows no line); the rest is needed.
  const { flex, ...needed } = q;
  if (!Object.values(needed).every((x) => x.isSuccess)) return null;
  return {
    global: q.global.data!,
    teacherConfigs: q.teacherConfigs.data!,
    subjectConfigs: q.subjectConfigs.data!,
    classSubjectConfigs: q.classSubjectConfigs.data!,
    blocked: q.blocked.data!,
    flex: flex.data,
    teachers: q.teachers.data!,
    classes: q.classes.data!,
    subjects: q.subjects.data!,
    classSubjects: q.classSubjects.data!,
    teacherLinks: q.teacherLinks.data!,
    divisions: q.divisions.data!,
    schoolHours: q.schoolHours.data!.hours,
  };
}

export type RulesData = NonNullable<ReturnType<typeof useRulesData>>;
