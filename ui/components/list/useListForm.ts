// A list screen's form: new and closed (narrow windows), new and open, or editing a row.
// A successful save clears the form, deselects the row and closes the sheet; a failure
// keeps everything as typed.
import { useState } from "react";

export function useListForm<Row extends { id: number }, Form>(empty: Form, fromRow: (row: Row) => Form) {
  const [form, setForm] = useState<Form>(empty);
  const [editingId, setEditingId] = useState<number | null>(null);
  const [open, setOpen] = useState(false);
  return {
    form,
    setForm,
    patch: (part: Partial<Form>) => setForm((f) => ({ ...f, ...part })),
    editingId,
    editing: editingId !== null,
    open,
    setOpen,
    edit(row: Row) {
      setForm(fromRow(row));
      setEditingId(row.id);
      setOpen(true);
    },
    add() {
      setForm(empty);
      setEditingId(null);
      setOpen(true);
    },
    reset() {
      setForm(empty);
      setEditingId(null);
      setOpen(false);
    },
  };
}
