// The roster editor: the header with "Otomatik Dağıt" (or its stop), the time slots, the
// settings and the export; the week tabs and the selection actions; the grid of teachers
// and days with the cell popover; the side panels (in a bottom sheet on narrow screens).
import { useCallback, useEffect, useMemo, useState } from "react";
import { Trans, useTranslation } from "react-i18next";
import { Link } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { Clock, FileSpreadsheet, MoreHorizontal, Settings, Sparkles, Square } from "lucide-react";
import { PageHeader } from "@/app/PageHeader";
import { Routes } from "@/app/paths";
import { MissingRecord, recordMissing } from "@/components/MissingRecord";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { Menu, MenuContent, MenuItem, MenuTrigger } from "@/components/ui/menu";
import { Sheet } from "@/components/ui/sheet";
import { NARROW_QUERY, useMediaQuery } from "@/components/ui/sidebar";
import { ValidityBadge } from "@/components/validity/ValidityBadge";
import {
  dutyCells,
  useDutyAssignments,
  useDutyLocks,
  useDutySchedule,
  useDutySchedules,
  useDutyTimeSlots,
  type DutySchedule,
} from "@/lib/api/dutySchedules";
import { useDutyLocations } from "@/lib/api/dutyLocations";
import { useInForce, useSchedules } from "@/lib/api/schedules";
import { useSchoolHours } from "@/lib/api/schoolHours";
import { useTeachers } from "@/lib/api/teachers";
import { sortByField } from "@/lib/sorting";
import { errorText } from "@/lib/command";
import { initialWeek, rosterDays, weekTabs, type WeekTab } from "@/lib/dutyWeeks";
import { EXCEL_FILTER, saveFileAs } from "@/lib/files";
import { currentLanguage } from "@/lib/i18n";
import { runLimited } from "@/lib/limitedRuns";
import { QueryKeys } from "@/lib/queryKeys";
import { formatDayMonthRange } from "@/lib/dateText";
import { useToday } from "@/lib/useToday";
import { validityState } from "@/lib/validity";
import { dutyRosterWorkbook } from "@/print/dutyWorkbook";
import { CellPopover, type OpenCell } from "./CellPopover";
import { LocationCountsPanel, WeeklyPanel } from "./DutyPanels";
import { DutySettingsDialog } from "./DutySettingsDialog";
import { RosterGrid, type GridNames } from "./RosterGrid";
import { cellKey, indexRoster, locationCounts, parseCellKey, toggleDay, type CellKey } from "./rosterModel";
import { TimeSlotsDialog } from "./TimeSlotsDialog";
import { useDutySolve } from "./useDutySolve";

// The week shown, kept per roster for as long as the interface runs.
const shownWeek = new Map<number, number>();

export function DutyEditor({ rosterId }: { rosterId: number }) {
  const { t } = useTranslation();
  const roster = useDutySchedule(rosterId);
  if (recordMissing(rosterId, roster.error))
    return <MissingRecord title={t("pages.dutyDetail.missingTitle")} list={Routes.DUTY_SCHEDULES} backLabel={t("pages.dutyDetail.backToList")} />;
  if (roster.isError) return <p className="px-6 py-4 text-sm text-muted-foreground">{t("errors.NOT_FOUND")}</p>;
  if (!roster.data)
    return (
      <div>
        <PageHeader title={t("pages.dutyDetail.fallbackName")} description={t("pages.dutyDetail.description")} helpKey="dutyScheduleDetail" />
        <p className="px-6 text-sm text-muted-foreground">{t("common.loading")}</p>
      </div>
    );
  return <EditorBody roster={roster.data} />;
}

function useTabText() {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  return useCallback(
    (tab: WeekTab) => {
      const name = t("pages.dutyDetail.week", { n: tab.week + 1 });
      if (!tab.first || !tab.last) return name;
      return `${name} · ${formatDayMonthRange(tab.first, tab.last, lang)}`;
    },
    [t, lang],
  );
}

function EditorBody({ roster }: { roster: DutySchedule }) {
  const { t } = useTranslation();
  const qc = useQueryClient();
  const id = roster.id;
  const today = useToday();
  const narrow = useMediaQuery(NARROW_QUERY);
  const tabText = useTabText();
  const rosters = useDutySchedules();
  // The grid and the workbook name each teacher by the code, so they list them in its order.
  const listed = useTeachers().data;
  const teachers = useMemo(() => sortByField(listed ?? [], (x) => x.code, (x) => x.name), [listed]);
  const locations = useDutyLocations().data ?? [];
  const slots = useDutyTimeSlots(id).data ?? [];
  const assignments = useDutyAssignments(id).data;
  const locks = useDutyLocks(id).data;
  const hours = useSchoolHours().data?.hours;
  const schedules = useSchedules().data ?? [];
  const inForce = useInForce(roster.effective_from ?? today).data;
  const solve = useDutySolve(id);

  const index = useMemo(() => indexRoster(assignments ?? [], locks ?? []), [assignments, locks]);
  const days = useMemo(() => rosterDays(hours ?? [], index.usedDays), [hours, index.usedDays]);
  const tabs = useMemo(() => weekTabs(roster, today, days), [roster, today, days]);
  const cycle = roster.cycle_weeks;
  const [chosenWeek, setChosenWeek] = useState<number | null>(shownWeek.get(id) ?? null);
  const week = Math.min(chosenWeek ?? initialWeek(tabs), cycle - 1);
  const [selected, setSelected] = useState<ReadonlySet<CellKey>>(new Set());
  const [chosenTeacher, setChosenTeacher] = useState<number | null>(null);
  const [openCell, setOpenCell] = useState<OpenCell | null>(null);
  const [pickedSchedule, setPickedSchedule] = useState<number | null>(null);
  const [busy, setBusy] = useState(false);
  const [slotsOpen, setSlotsOpen] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [listsOpen, setListsOpen] = useState(false);

  const selectWeek = (w: number) => {
    shownWeek.set(id, w);
    setChosenWeek(w);
    setSelected(new Set());
    setOpenCell(null);
  };
  // A shorter cycle drops the selection of a week that went.
  useEffect(() => {
    if (chosenWeek !== null && chosenWeek >= cycle) selectWeek(cycle - 1);
    // Only the cycle's length matters here.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [cycle]);

  const defaultSchedule =
    schedules.find((s) => s.id === inForce?.schedule?.id)?.id ?? schedules[0]?.id ?? null;
  const lessonSchedule = schedules.some((s) => s.id === pickedSchedule) ? pickedSchedule : defaultSchedule;

  const names = useMemo<GridNames>(() => {
    const loc = new Map(locations.map((l) => [l.id, l]));
    const slot = new Map(slots.map((s) => [s.id, s.name]));
    return {
      locationCode: (lid) => loc.get(lid)?.code ?? "?",
      locationName: (lid) => loc.get(lid)?.name ?? "?",
      slotName: (sid) => slot.get(sid) ?? "",
    };
  }, [locations, slots]);

  const weekCells = index.cells.get(week);
  const weekLocks = index.locks.get(week);
  const teacherIds = useMemo(() => teachers.map((x) => x.id), [teachers]);
  const disabled = solve.running || busy;

  const refreshCells = useCallback(() => void qc.invalidateQueries({ queryKey: QueryKeys.dutyAssignments(id) }), [qc, id]);
  const refreshLocks = useCallback(() => void qc.invalidateQueries({ queryKey: QueryKeys.dutyLocks(id) }), [qc, id]);

  const onToggle = useCallback((teacherId: number, day: number) => {
    setSelected((s) => {
      const next = new Set(s);
      const key = cellKey(teacherId, day);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
  }, []);
  const onCell = useCallback((teacherId: number, day: number, anchor: HTMLElement) => {
    setSelected(new Set([cellKey(teacherId, day)]));
    setOpenCell({ teacherId, day, anchor });
  }, []);
  const onTeacher = useCallback(
    (teacherId: number) => {
      const keys = days.map((d) => cellKey(teacherId, d));
      if (chosenTeacher === teacherId) {
        setChosenTeacher(null);
        setSelected((s) => new Set([...s].filter((k) => !keys.includes(k))));
      } else {
        setChosenTeacher(teacherId);
        setSelected((s) => new Set([...s, ...keys]));
      }
    },
    [chosenTeacher, days],
  );

  const toggleLock = useCallback(
    async (key: CellKey) => {
      const { teacherId, day } = parseCellKey(key);
      try {
        await dutyCells.lock(id, { week, teacher_id: teacherId, day }, !(weekLocks?.has(key) ?? false));
      } catch (error) {
        toast.error(errorText(error));
      }
      refreshLocks();
    },
    [id, week, weekLocks, refreshLocks],
  );

  // F8 locks or unlocks the one selected cell.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "F8" || selected.size !== 1 || disabled || document.querySelector('[role="dialog"]')) return;
      e.preventDefault();
      void toggleLock([...selected][0]);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [selected, disabled, toggleLock]);

  const bulk = async (items: readonly unknown[], run: (item: never) => Promise<unknown>, failedKey: string, refresh: () => void) => {
    setBusy(true);
    try {
      const { failed } = await runLimited(items, run as (item: unknown) => Promise<unknown>);
      if (failed > 0) toast.error(String(t(failedKey as never, { count: failed } as never)));
    } finally {
      setBusy(false);
      refresh();
    }
  };
  const bulkLock = (locked: boolean) =>
    bulk(
      [...selected].map(parseCellKey),
      ({ teacherId, day }: { teacherId: number; day: number }) => dutyCells.lock(id, { week, teacher_id: teacherId, day }, locked),
      "toasts.bulkLockFailed",
      refreshLocks,
    );
  const bulkRemove = () =>
    bulk(
      [...selected].flatMap((k) => (weekCells?.get(k) ?? []).map((a) => a.id)),
      (assignmentId: number) => dutyCells.remove(assignmentId),
      "toasts.bulkRemoveFailed",
      refreshCells,
    );

  const openKey = openCell ? cellKey(openCell.teacherId, openCell.day) : null;
  const openDuties = openKey ? (weekCells?.get(openKey) ?? []) : [];
  const cellWrite = async (write: () => Promise<unknown>, refresh: () => void) => {
    setBusy(true);
    try {
      await write();
      setOpenCell(null);
    } catch (error) {
      toast.error(errorText(error));
    } finally {
      setBusy(false);
      refresh();
    }
  };

  const exportWorkbook = async () => {
    const allTabs: WeekTab[] = tabs.length > 0 ? tabs : [{ week: 0, first: null, last: null, current: false }];
    const order = new Map(teachers.map((x, i) => [x.id, i]));
    const code = new Map(teachers.map((x) => [x.id, x.code]));
    try {
      const bytes = await dutyRosterWorkbook(
        {
          weeks: allTabs.map((tab) => ({ week: tab.week, name: t("pages.dutyDetail.week", { n: tab.week + 1 }), label: tabText(tab) })),
          days,
          duties: (assignments ?? []).map((a) => ({
            week: a.week,
            day: a.day,
            teacherCode: code.get(a.teacher_id) ?? "?",
            locationCode: names.locationCode(a.duty_location_id),
            order: order.get(a.teacher_id) ?? Infinity,
          })),
        },
        t,
      );
      await saveFileAs(`${roster.name || t("pages.dutyDetail.fallbackName")}.xlsx`, bytes, EXCEL_FILTER);
    } catch (error) {
      toast.error(errorText(error));
    }
  };

  const noSchedule = schedules.length === 0;
  const solveButton = solve.running ? (
    <Button size="sm" variant="destructive" data-track="duty.cancel" disabled={solve.cancelling} onClick={() => void solve.stop()}>
      <Square className="size-4" /> {t("pages.dutyDetail.stop")}
    </Button>
  ) : (
    <span title={noSchedule ? t("pages.dutyDetail.needSchedule") : undefined}>
      <Button size="sm" data-track="duty.solve" disabled={noSchedule || busy} onClick={() => lessonSchedule !== null && void solve.distribute(lessonSchedule)}>
        <Sparkles className="size-4" /> {t("pages.dutyDetail.autoDistribute")}
      </Button>
    </span>
  );
  const otherActions = narrow ? (
    <>
      <Menu>
        <MenuTrigger asChild>
          <Button size="sm" variant="outline" aria-label={t("pages.dutyDetail.moreActions")}>
            <MoreHorizontal className="size-4" />
          </Button>
        </MenuTrigger>
        <MenuContent>
          <MenuItem track="duty.slots" onSelect={() => setSlotsOpen(true)}>
            <Clock /> {t("pages.dutyDetail.slots")}
          </MenuItem>
          <MenuItem onSelect={() => setSettingsOpen(true)}>
            <Settings /> {t("pages.dutyDetail.settings")}
          </MenuItem>
          <MenuItem onSelect={() => void exportWorkbook()}>
            <FileSpreadsheet /> {t("pages.dutyDetail.excel")}
          </MenuItem>
        </MenuContent>
      </Menu>
      <Button size="sm" variant="outline" onClick={() => setListsOpen(true)}>
        {t("pages.dutyDetail.lists")}
      </Button>
    </>
  ) : (
    <>
      <Button size="sm" variant="outline" data-track="duty.slots" onClick={() => setSlotsOpen(true)}>
        <Clock className="size-4" /> {t("pages.dutyDetail.slots")}
      </Button>
      <Button size="sm" variant="outline" onClick={() => setSettingsOpen(true)}>
        <Settings className="size-4" /> {t("pages.dutyDetail.settings")}
      </Button>
      <Button size="sm" variant="outline" onClick={() => void exportWorkbook()}>
        <FileSpreadsheet className="size-4" /> {t("pages.dutyDetail.excel")}
      </Button>
    </>
  );

  const chosen = teachers.find((x) => x.id === chosenTeacher) ?? null;
  const side = (
    <div className="space-y-3">
      <WeeklyPanel teacher={chosen} schedules={schedules} scheduleId={lessonSchedule} onSchedule={setPickedSchedule} />
      <LocationCountsPanel locations={locations} days={days} counts={locationCounts(index, week)} />
    </div>
  );
  const none = selected.size === 0 || disabled;

  return (
    <div>
      <PageHeader
        title={roster.name}
        description={t("pages.dutyDetail.description")}
        helpKey="dutyScheduleDetail"
        actions={
          <>
            {solveButton}
            {otherActions}
          </>
        }
      />
      <div className="space-y-3 px-6 pb-6">
        <div className="flex flex-wrap items-center gap-2">
          <ValidityBadge validity={validityState(roster, rosters.data ?? [roster], today)} withDates hasHistory={roster.has_history} />
          {tabs.length > 0 && (
            <div role="tablist" aria-label={t("pages.dutyDetail.weeks")} className="flex flex-wrap rounded-md border p-0.5">
              {tabs.map((tab) => (
                <Button
                  key={tab.week}
                  role="tab"
                  size="sm"
                  aria-selected={week === tab.week}
                  variant={week === tab.week ? "default" : "ghost"}
                  data-track="duty.week_tab"
                  title={tab.current ? t("pages.dutyDetail.thisWeek") : undefined}
                  onClick={() => selectWeek(tab.week)}
                >
                  {tab.current && <span className="size-1.5 rounded-full bg-emerald-500" aria-hidden />}
                  {tabText(tab)}
                </Button>
              ))}
            </div>
          )}
          {selected.size > 0 && <span className="text-xs" data-testid="duty-selected">{t("common.selectedCount", { count: selected.size })}</span>}
          <div className="ml-auto flex flex-wrap gap-1">
            <Button size="sm" variant="ghost" disabled={disabled} onClick={() => setSelected(new Set(teacherIds.flatMap((tid) => days.map((d) => cellKey(tid, d)))))}>
              {t("schedule.entity.selectAll")}
            </Button>
            <Button size="sm" variant="ghost" disabled={none} onClick={() => setSelected(new Set())}>
              {t("schedule.entity.clearSelection")}
            </Button>
            <Button size="sm" variant="ghost" disabled={none} onClick={() => void bulkLock(true)}>
              {t("schedule.entity.lockSelected")}
            </Button>
            <Button size="sm" variant="ghost" disabled={none} onClick={() => void bulkLock(false)}>
              {t("schedule.entity.unlockSelected")}
            </Button>
            <Button size="sm" variant="ghost" disabled={none} onClick={() => void bulkRemove()}>
              {t("schedule.entity.removeSelected")}
            </Button>
          </div>
        </div>
        <div className="flex gap-4">
          <div className={cn("min-w-0 flex-1", disabled && "opacity-90")}>
            {teachers.length === 0 ? (
              <p className="text-sm text-muted-foreground">
                <Trans i18nKey="duty.roster.noTeachers" components={{ lnk: <Link className="underline" to={Routes.TEACHERS} /> }} />
              </p>
            ) : (
              <RosterGrid
                teachers={teachers}
                days={days}
                cells={weekCells}
                locks={weekLocks}
                selected={selected}
                chosenTeacher={chosenTeacher}
                weekTotals={index.perWeek.get(week)}
                cycleTotals={cycle > 1 ? index.perCycle : null}
                names={names}
                disabled={solve.running}
                onDay={(day) => setSelected((s) => toggleDay(s, teacherIds, day))}
                onCell={onCell}
                onToggle={onToggle}
                onTeacher={onTeacher}
              />
            )}
          </div>
          {!narrow && <aside className="w-56 shrink-0 xl:w-64">{side}</aside>}
        </div>
      </div>
      {narrow && (
        <Sheet open={listsOpen} onOpenChange={setListsOpen} side="bottom" title={t("pages.dutyDetail.lists")} closeLabel={t("common.close")}>
          {side}
        </Sheet>
      )}
      <CellPopover
        cell={openCell}
        duty={openDuties[0]}
        locked={openKey !== null && (weekLocks?.has(openKey) ?? false)}
        slots={slots}
        locations={locations}
        busy={busy}
        onClose={() => setOpenCell(null)}
        onAssign={(slotId, locationId) =>
          openCell &&
          void cellWrite(
            () => dutyCells.assign(id, { teacher_id: openCell.teacherId, day: openCell.day, duty_location_id: locationId, time_slot_id: slotId, week }),
            refreshCells,
          )
        }
        onRemove={() => void cellWrite(() => Promise.all(openDuties.map((a) => dutyCells.remove(a.id))), refreshCells)}
        onToggleLock={() => openKey && void toggleLock(openKey)}
      />
      <TimeSlotsDialog rosterId={id} open={slotsOpen} onOpenChange={setSlotsOpen} />
      {settingsOpen && <DutySettingsDialog roster={roster} open onOpenChange={setSettingsOpen} />}
    </div>
  );
}
