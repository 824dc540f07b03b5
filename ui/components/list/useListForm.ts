// A list screen's form: new and closed (narrow windows), new and open, or editing a row.
// A successful save clears the form, deselects the row and closes the sheet; a failure
// keeps everything as typed. The screen's table and frame take their parts from here so
// every list screen behaves the same.
import { useState } from "react";
import type { UseMutationResult } from "@tanstack/react-query";
import { useFormTitle, type EntityWord } from "./FormCard";

export interface ListMutations<Input> {
  create: UseMutationResult<unknown, unknown, Input>;
  update: UseMutationResult<unknown, unknown, { id: number; input: Input }>;
  remove: UseMutationResult<unknown, unknown, number>;
}

export function useListForm<Row extends { id: number }, Form, Input>(
  entity: EntityWord,
  empty: Form,
  fromRow: (row: Row) => Form,
  { create, update, remove }: ListMutations<Input>,
) {
  const [form, setForm] = useState<Form>(empty);
  const [editingId, setEditingId] = useState<number | null>(null);
  const [open, setOpen] = useState(false);
  const title = useFormTitle(entity, editingId !== null);
  const edit = (row: Row) => {
    setForm(fromRow(row));
    setEditingId(row.id);
    setOpen(true);
  };
  const add = () => {
    setForm(empty);
    setEditingId(null);
    setOpen(true);
  };
  const reset = () => {
    setForm(empty);
    setEditingId(null);
    setOpen(false);
  };
  return {
    form,
    patch: (part: Partial<Form>) => setForm((f) => ({ ...f, ...part })),
    editingId,
    editing: editingId !== null,
    title,
    reset,
    busy: create.isPending || update.isPending,
    save(input: Input) {
      const done = { onSuccess: reset };
      if (editingId !== null) update.mutate({ id: editingId, input }, done);
      else create.mutate(input, done);
    },
    tableProps: {
      selectedId: editingId,
      onSelect: edit,
      onEdit: edit,
      onDelete: (row: Row) => remove.mutate(row.id, { onSuccess: () => editingId === row.id && reset() }),
    },
    layoutProps: {
      formOpen: open,
      onFormOpenChange: (next: boolean) => (next ? setOpen(true) : reset()),
      onAdd: add,
      formTitle: title,
    },
  };
}

export type ListForm<Row extends { id: number }, Form, Input> = ReturnType<typeof useListForm<Row, Form, Input>>;
