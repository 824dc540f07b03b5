// A list screen's form: new and closed (narrow windows), new and open, or editing a row.
// A successful save clears the form, deselects the row and closes the sheet; a failure
// keeps everything as typed. The screen's table and frame take their parts from here so
// every list screen behaves the same. A half-typed edit is asked about before another row,
// a new form or a closed form would replace it.
import { useRef, useState } from "react";
import { useDiscardGuard } from "../UnsavedQuestion";
import { focusFirstField } from "../ui/focusFirstField";
import type { UseMutationResult } from "@tanstack/react-query";
import { closeAfterWrite, closeWhenGone } from "@/lib/api/mutate";
import { useFormTitle, type EntityWord } from "./FormCard";

export interface ListMutations<Input> {
  create: UseMutationResult<unknown, unknown, Input>;
  update: UseMutationResult<unknown, unknown, { id: number; input: Input }>;
  remove: UseMutationResult<unknown, unknown, number>;
}

const sameForm = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

export function useListForm<Row extends { id: number }, Form, Input>(
  entity: EntityWord,
  empty: Form,
  fromRow: (row: Row) => Form,
  { create, update, remove }: ListMutations<Input>,
) {
  const [form, setForm] = useState<Form>(empty);
  // What the form held when it was last filled; anything else is an unsaved change.
  const [baseline, setBaseline] = useState<Form>(empty);
  const [editingId, setEditingId] = useState<number | null>(null);
  const [open, setOpen] = useState(false);
  // The mutation's pending flag reaches the button only after a render; a second click of
  // a double-click comes sooner, so the running save is also held here.
  const saving = useRef(false);
  const formRef = useRef<HTMLFormElement>(null);
  const title = useFormTitle(entity, editingId !== null);
  const fill = (next: Form) => {
    setForm(next);
    setBaseline(next);
  };
  const edit = (row: Row) => {
    fill(fromRow(row));
    setEditingId(row.id);
    setOpen(true);
  };
  const add = () => {
    fill(empty);
    setEditingId(null);
    setOpen(true);
  };
  const reset = () => {
    fill(empty);
    setEditingId(null);
    setOpen(false);
  };
  const dirty = !sameForm(form, baseline);
  const { guard, prompt } = useDiscardGuard(dirty);
  const editAsked = (row: Row) => {
    if (row.id !== editingId) guard(() => edit(row));
  };
  return {
    form,
    baseline,
    patch: (part: Partial<Form>) => setForm((f) => ({ ...f, ...part })),
    // A default that follows the data (not the user): changes form and baseline alike.
    refill: (part: Partial<Form>) => {
      setForm((f) => ({ ...f, ...part }));
      setBaseline((b) => ({ ...b, ...part }));
    },
    formRef,
    editingId,
    editing: editingId !== null,
    title,
    // The form's close button: asks first when something was typed.
    reset: () => guard(reset),
    busy: create.isPending || update.isPending,
    dirty,
    save(input: Input) {
      if (saving.current) return;
      saving.current = true;
      // After a save the next entry starts at the first field; the field left behind
      // closes its suggestions as it loses the focus.
      const done = {
        onSuccess: () => {
          reset();
          focusFirstField(formRef.current);
        },
        onSettled: () => {
          saving.current = false;
        },
        // The edited row was deleted elsewhere: the list is read again, the form goes.
        ...closeWhenGone(reset),
      };
      if (editingId !== null) update.mutate({ id: editingId, input }, done);
      else create.mutate(input, done);
    },
    tableProps: {
      selectedId: editingId,
      onSelect: editAsked,
      onEdit: editAsked,
      onDelete: (row: Row) => remove.mutate(row.id, closeAfterWrite(() => editingId === row.id && reset())),
    },
    layoutProps: {
      formOpen: open,
      onFormOpenChange: (next: boolean) => (next ? setOpen(true) : guard(reset)),
      onAdd: () => guard(add),
      formTitle: title,
      dirty,
      prompt,
    },
  };
}

export type ListForm<Row extends { id: number }, Form, Input> = ReturnType<typeof useListForm<Row, Form, Input>>;
