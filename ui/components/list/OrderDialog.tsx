// The order of a list, set by dragging rows by their handle (or with the keyboard), with
// presets that sort the working list. Saving sends every id in the new order.
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import {
  DndContext,
  KeyboardSensor,
  PointerSensor,
  closestCenter,
  useSensor,
  useSensors,
  type DragEndEvent,
} from "@dnd-kit/core";
import { SortableContext, arrayMove, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { ArrowDownUp, GripVertical } from "lucide-react";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { Badge } from "@/components/ui/input";
import type { OrderCommand } from "@/lib/api/ordering";
import { useSetOrder } from "@/lib/api/ordering";
import { sortByName } from "@/lib/sorting";

export type OrderKind = "teacher" | "class" | "subject" | "classroom" | "duty_location";

export interface OrderRow {
  id: number;
  name: string;
  code?: string;
  extra?: string | null;
}

export interface OrderPreset {
  label: string;
  track: string;
  sort(rows: readonly OrderRow[]): OrderRow[];
  note?: string;
}

const COMMANDS: Record<OrderKind, OrderCommand> = {
  teacher: "set_teacher_order",
  class: "set_class_order",
  subject: "set_subject_order",
  classroom: "set_classroom_order",
  duty_location: "set_duty_location_order",
};

function SortableRow({ row, index, extra }: { row: OrderRow; index: number; extra: boolean }) {
  const { t } = useTranslation();
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } = useSortable({
    id: row.id,
  });
  return (
    <li
      ref={setNodeRef}
      data-order-row={row.id}
      style={{ transform: CSS.Transform.toString(transform), transition }}
      className={`flex items-center gap-2 rounded-md border bg-background px-2 py-1.5 text-sm ${isDragging ? "relative z-10 shadow-md" : ""}`}
    >
      <button
        type="button"
        ref={setActivatorNodeRef}
        {...attributes}
        {...listeners}
        aria-label={t("order.drag", { name: row.name })}
        className="cursor-grab touch-none rounded p-1 text-muted-foreground hover:bg-accent active:cursor-grabbing"
        data-track-ignore
      >
        <GripVertical className="size-4" aria-hidden />
      </button>
      <span className="w-7 text-right text-xs text-muted-foreground tabular-nums">{index + 1}</span>
      <span className="min-w-0 flex-1 truncate" data-order-name>
        {row.name}
      </span>
      {row.code !== undefined && <Badge>{row.code}</Badge>}
      {extra && <span className="hidden w-32 truncate text-xs text-muted-foreground sm:inline">{row.extra ?? ""}</span>}
    </li>
  );
}

export function OrderDialog({
  kind,
  title,
  rows,
  presets = [],
  extraColumn = false,
}: {
  kind: OrderKind;
  title: string;
  rows: readonly OrderRow[];
  presets?: OrderPreset[];
  extraColumn?: boolean;
}) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [working, setWorking] = useState<OrderRow[]>([]);
  const [initialIds, setInitialIds] = useState<number[]>([]);
  const save = useSetOrder(COMMANDS[kind]);
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 4 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );

  const start = () => {
    setWorking([...rows]);
    setInitialIds(rows.map((r) => r.id));
    setOpen(true);
  };
  const onDragEnd = (e: DragEndEvent) => {
    if (!e.over || e.active.id === e.over.id) return;
    setWorking((list) => {
      const from = list.findIndex((r) => r.id === e.active.id);
      const to = list.findIndex((r) => r.id === e.over!.id);
      return from < 0 || to < 0 ? list : arrayMove(list, from, to);
    });
  };
  const changed = working.some((r, i) => r.id !== initialIds[i]);
  const allPresets: OrderPreset[] = [
    { label: t("order.byName"), track: "order_by_name", sort: (list) => sortByName(list, (r) => r.name) },
    ...presets,
  ];
  const notes: ReactNode[] = presets.filter((p) => p.note).map((p) => <p key={p.track}>{p.note}</p>);

  return (
    <>
      <Button variant="outline" size="sm" disabled={rows.length === 0} onClick={start} data-track={`${kind}.order_open`}>
        <ArrowDownUp className="size-4" aria-hidden />
        {t("order.button")}
      </Button>
      <Dialog
        open={open}
        onOpenChange={setOpen}
        title={title}
        description={t("order.description")}
        closeLabel={t("common.close")}
        footer={
          <>
            <Button variant="outline" onClick={() => setOpen(false)}>
              {t("common.cancel")}
            </Button>
            <Button
              disabled={!changed || save.isPending}
              data-track={`${kind}.order_save`}
              onClick={() => save.mutate(working.map((r) => r.id), { onSuccess: () => setOpen(false) })}
            >
              {t("common.save")}
            </Button>
          </>
        }
      >
        <div className="mb-3 flex flex-wrap items-center gap-2 text-sm">
          <span className="text-muted-foreground">{t("order.presets")}</span>
          {allPresets.map((p) => (
            <Button key={p.track} variant="outline" size="sm" data-track={`${kind}.${p.track}`} onClick={() => setWorking((list) => p.sort(list))}>
              {p.label}
            </Button>
          ))}
        </div>
        {notes.length > 0 && <div className="mb-3 space-y-1 text-xs text-muted-foreground">{notes}</div>}
        <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
          <SortableContext items={working.map((r) => r.id)} strategy={verticalListSortingStrategy}>
            <ol className="space-y-1" aria-label={title}>
              {working.map((row, i) => (
                <SortableRow key={row.id} row={row} index={i} extra={extraColumn} />
              ))}
            </ol>
          </SortableContext>
        </DndContext>
      </Dialog>
    </>
  );
}
