// The popover of one clicked cell: its slot and place, assign or remove, and its lock.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Popover as P } from "radix-ui";
import { Button } from "@/components/ui/button";
import { Field, Select } from "@/components/ui/input";
import { clearOfNotices } from "@/components/ui/noticeArea";
import { sealedLayer } from "@/components/ui/layer";
import type { DutyAssignment, DutyTimeSlot } from "@/lib/api/dutySchedules";
import type { DutyLocation } from "@/lib/api/dutyLocations";

export interface OpenCell {
  teacherId: number;
  day: number;
  anchor: HTMLElement;
}

export function CellPopover({
  cell,
  duty,
  locked,
  slots,
  locations,
  busy,
  onClose,
  onAssign,
  onRemove,
  onToggleLock,
}: {
  cell: OpenCell | null;
  duty: DutyAssignment | undefined;
  locked: boolean;
  slots: readonly DutyTimeSlot[];
  locations: readonly DutyLocation[];
  busy: boolean;
  onClose(): void;
  onAssign(slotId: number, locationId: number): void;
  onRemove(): void;
  onToggleLock(): void;
}) {
  const { t } = useTranslation();
  const [slot, setSlot] = useState("");
  const [location, setLocation] = useState("");
  // Each opening starts from the cell as it is.
  const key = cell ? `${cell.teacherId}:${cell.day}` : "";
  useEffect(() => {
    setSlot(String(duty?.time_slot_id ?? slots[0]?.id ?? ""));
    setLocation(duty ? String(duty.duty_location_id) : "");
    // The cell's own contents at opening, not every later change of the lists.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key, duty?.id]);
  return (
    <P.Root open={cell !== null} onOpenChange={(open) => !open && onClose()}>
      <P.Anchor virtualRef={{ current: { getBoundingClientRect: () => cell?.anchor.getBoundingClientRect() ?? new DOMRect() } }} />
      <P.Portal>
        <P.Content
          {...sealedLayer}
          side="bottom"
          align="start"
          sideOffset={6}
          collisionPadding={clearOfNotices}
          data-testid="duty-cell-popover"
          className="z-50 w-72 space-y-3 rounded-lg border bg-popover p-3 text-popover-foreground shadow-md outline-none"
        >
          {slots.length === 0 ? (
            <p className="text-sm text-muted-foreground">{t("duty.roster.noSlots")}</p>
          ) : (
            <>
              <Field id="duty-cell-slot" label={t("duty.roster.timeSlot")}>
                <Select id="duty-cell-slot" value={slot} onChange={(e) => setSlot(e.target.value)}>
                  {slots.map((s) => (
                    <option key={s.id} value={s.id}>
                      {s.name}
                    </option>
                  ))}
                </Select>
              </Field>
              <Field id="duty-cell-location" label={t("duty.roster.location")}>
                <Select id="duty-cell-location" value={location} onChange={(e) => setLocation(e.target.value)}>
                  <option value="">{t("duty.roster.selectPlaceholder")}</option>
                  {locations.map((l) => (
                    <option key={l.id} value={l.id}>
                      {l.code} · {l.name}
                    </option>
                  ))}
                </Select>
              </Field>
              <div className="flex justify-end gap-2">
                {duty && (
                  <Button size="sm" variant="outline" disabled={busy} onClick={onRemove}>
                    {t("duty.roster.remove")}
                  </Button>
                )}
                <Button size="sm" disabled={busy || slot === "" || location === ""} onClick={() => onAssign(Number(slot), Number(location))}>
                  {t("duty.roster.assign")}
                </Button>
              </div>
            </>
          )}
          <Button size="sm" variant="outline" className="w-full" disabled={busy} onClick={onToggleLock}>
            {locked ? t("duty.roster.unlock") : t("duty.roster.lock")}
          </Button>
        </P.Content>
      </P.Portal>
    </P.Root>
  );
}
