// The roster's time slots: rename, delete (with its cells) and add.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Trash2 } from "lucide-react";
import { ConfirmPopover } from "@/components/list/ConfirmPopover";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { Input } from "@/components/ui/input";
import {
  useCreateDutyTimeSlot,
  useDeleteDutyTimeSlot,
  useDutyTimeSlots,
  useUpdateDutyTimeSlot,
  type DutyTimeSlot,
} from "@/lib/api/dutySchedules";

const SLOT_MAX = 30;

function SlotRow({ rosterId, slot }: { rosterId: number; slot: DutyTimeSlot }) {
  const { t } = useTranslation();
  const [name, setName] = useState(slot.name);
  const update = useUpdateDutyTimeSlot(rosterId);
  const remove = useDeleteDutyTimeSlot(rosterId);
  const trimmed = name.trim();
  return (
    <li className="flex items-start gap-2" data-slot-row={slot.id}>
      <Input aria-label={t("duty.slots.name")} limit={SLOT_MAX} value={name} onChange={(e) => setName(e.target.value)} />
      <Button
        size="sm"
        variant="outline"
        disabled={trimmed === "" || trimmed === slot.name || trimmed.length > SLOT_MAX || update.isPending}
        onClick={() => update.mutate({ slotId: slot.id, name: trimmed })}
      >
        {t("common.save")}
      </Button>
      <ConfirmPopover message={t("duty.slots.deleteConfirm")} onConfirm={() => remove.mutate(slot.id)}>
        <Button size="icon" variant="ghost" aria-label={t("duty.slots.deleteSlot")} disabled={remove.isPending}>
          <Trash2 className="size-4" aria-hidden />
        </Button>
      </ConfirmPopover>
    </li>
  );
}

export function TimeSlotsDialog({ rosterId, open, onOpenChange }: { rosterId: number; open: boolean; onOpenChange(open: boolean): void }) {
  const { t } = useTranslation();
  const slots = useDutyTimeSlots(rosterId).data ?? [];
  const create = useCreateDutyTimeSlot(rosterId);
  const [name, setName] = useState("");
  const trimmed = name.trim();
  const add = () => {
    if (trimmed === "" || trimmed.length > SLOT_MAX) return;
    create.mutate(trimmed, { onSuccess: () => setName("") });
  };
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={t("duty.slots.title")} description={t("duty.slots.description")} closeLabel={t("common.close")}>
      <div className="space-y-3" data-testid="duty-slots-dialog">
        {slots.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t("duty.slots.empty")}</p>
        ) : (
          <ul className="space-y-2">
            {slots.map((s) => (
              <SlotRow key={`${s.id}:${s.name}`} rosterId={rosterId} slot={s} />
            ))}
          </ul>
        )}
        <form
          className="flex items-start gap-2 border-t pt-3"
          onSubmit={(e) => {
            e.preventDefault();
            add();
          }}
        >
          <Input placeholder={t("duty.slots.newPlaceholder")} aria-label={t("duty.slots.newPlaceholder")} limit={SLOT_MAX} value={name} onChange={(e) => setName(e.target.value)} />
          <Button type="submit" size="sm" disabled={trimmed === "" || create.isPending}>
            {t("common.add")}
          </Button>
        </form>
      </div>
    </Dialog>
  );
}
