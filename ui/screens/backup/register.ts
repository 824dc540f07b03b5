// The new-school-year dialog, loaded on its first opening; closing it unmounts it, so that
// the next opening starts again at its first step.
import { createElement, lazy, Suspense } from "react";
import { shellParts, type DialogProps } from "@/app/shellUi";

const NewYearDialog = lazy(() => import("./NewYearDialog"));

function NewYearDialogWhenOpen(props: DialogProps) {
  return props.open ? createElement(Suspense, { fallback: null }, createElement(NewYearDialog, props)) : null;
}

export function registerBackupParts() {
  shellParts.newYearDialog = NewYearDialogWhenOpen;
}
