// Adds subjects from the default catalogue: only those whose name and code are both new,
// each with its hours and day blocks adjustable before adding.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { ListPlus } from "lucide-react";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { Badge, Input, Select } from "@/components/ui/input";
import { useCreateSubjectsBulk, type Subject } from "@/lib/api/subjects";
import { defaultPattern, parsePattern, patternChoices, weeklyHoursOf } from "@/lib/pattern";
import { sameKey } from "@/lib/sorting";
import { send } from "@/lib/telemetry";
import { DEFAULT_SUBJECTS } from "./subjectCatalogue";

interface EntryState {
  hours: string;
  pattern: string;
  selected: boolean;
}

const initialState = () =>
  DEFAULT_SUBJECTS.map(([, , h]): EntryState => ({ hours: String(h), pattern: defaultPattern(h), selected: false }));

export function offeredDefaults(existing: readonly Pick<Subject, "name" | "code">[]): number[] {
  const names = new Set(existing.map((s) => sameKey(s.name)));
  const codes = new Set(existing.map((s) => sameKey(s.code)));
  return DEFAULT_SUBJECTS.flatMap(([name, code], i) => (names.has(sameKey(name)) || codes.has(sameKey(code)) ? [] : [i]));
}

export function DefaultSubjectsDialog({ existing }: { existing: readonly Subject[] }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [state, setState] = useState<EntryState[]>(initialState);
  const bulk = useCreateSubjectsBulk();
  const offered = offeredDefaults(existing);
  const selected = offered.filter((i) => state[i].selected);
  const valid = (i: number) => weeklyHoursOf(state[i].hours) !== null && state[i].pattern !== "";
  const canAdd = selected.length > 0 && selected.every(valid) && !bulk.isPending;
  const allSelected = offered.length > 0 && offered.every((i) => state[i].selected);
  const patch = (i: number, part: Partial<EntryState>) => setState((s) => s.map((e, j) => (j === i ? { ...e, ...part } : e)));

  const add = () => {
    const inputs = selected.filter(valid).map((i) => {
      const [name, code] = DEFAULT_SUBJECTS[i];
      return { name, code, weekly_hours: weeklyHoursOf(state[i].hours)!, pattern: parsePattern(state[i].pattern), group_name: null };
    });
    bulk.mutate(inputs, {
      onSuccess: () => {
        send("default_subjects", { status: "ok", meta: { count: inputs.length } });
        setOpen(false);
      },
    });
  };

  return (
    <>
      <Button
        variant="outline"
        size="sm"
        data-track="subjects.defaults_open"
        onClick={() => {
          setState(initialState());
          setOpen(true);
        }}
      >
        <ListPlus className="size-4" aria-hidden />
        {t("pages.subjects.defaults.button")}
      </Button>
      <Dialog
        open={open}
        onOpenChange={setOpen}
        title={t("pages.subjects.defaults.title")}
        description={t("pages.subjects.defaults.desc")}
        closeLabel={t("common.close")}
        className="w-[min(48rem,calc(100vw-2rem))]"
        footer={
          offered.length > 0 && (
            <div className="flex w-full items-center justify-between gap-2">
              <span className="text-xs text-muted-foreground">
                {selected.length > 0 && t("pages.subjects.defaults.selectedInfo", { count: selected.length })}
              </span>
              <Button disabled={!canAdd} onClick={add} data-track="subjects.defaults_add">
                {t("pages.subjects.defaults.addSelected")} ({selected.length})
              </Button>
            </div>
          )
        }
      >
        {offered.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t("pages.subjects.defaults.allAdded")}</p>
        ) : (
          <table className="w-full text-sm">
            <thead className="text-left text-xs text-muted-foreground">
              <tr>
                <th className="w-8 py-1">
                  <input
                    type="checkbox"
                    aria-label={t("selectionActions.selectAll")}
                    checked={allSelected}
                    onChange={() => setState((s) => s.map((e, i) => (offered.includes(i) ? { ...e, selected: !allSelected } : e)))}
                  />
                </th>
                <th className="py-1">{t("common.name")}</th>
                <th className="py-1">{t("common.shortName")}</th>
                <th className="w-20 py-1">{t("common.hds")}</th>
                <th className="w-36 py-1">{t("pages.subjects.pattern")}</th>
              </tr>
            </thead>
            <tbody>
              {offered.map((i) => {
                const [name, code] = DEFAULT_SUBJECTS[i];
                const e = state[i];
                const hours = weeklyHoursOf(e.hours);
                const options = patternChoices(e.pattern, hours);
                return (
                  <tr key={code} className="border-t">
                    <td className="py-1">
                      <input type="checkbox" aria-label={name} checked={e.selected} onChange={() => patch(i, { selected: !e.selected })} />
                    </td>
                    <td className="cursor-pointer py-1" onClick={() => patch(i, { selected: !e.selected })}>
                      {name}
                    </td>
                    <td className="py-1">
                      <Badge>{code}</Badge>
                    </td>
                    <td className="py-1 pr-2">
                      <Input
                        type="number"
                        min={1}
                        max={700}
                        className="h-8"
                        aria-label={`${name} ${t("common.hds")}`}
                        aria-invalid={e.selected && hours === null}
                        value={e.hours}
                        onChange={(ev) => patch(i, { hours: ev.target.value, pattern: defaultPattern(weeklyHoursOf(ev.target.value)) })}
                      />
                    </td>
                    <td className="py-1">
                      <Select
                        className="h-8"
                        aria-label={`${name} ${t("pages.subjects.pattern")}`}
                        disabled={options.length === 0}
                        value={e.pattern}
                        onChange={(ev) => patch(i, { pattern: ev.target.value })}
                      >
                        {options.map((p) => (
                          <option key={p} value={p}>
                            {p}
                          </option>
                        ))}
                      </Select>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        )}
      </Dialog>
    </>
  );
}
