// The order of a list as the user set it: every id of the kind, in the new order. The
// order shows in every list and print-out, so every cached answer is read again.
import { call } from "../command";
import { toastText, useCommandMutation } from "./mutate";

export type OrderCommand =
  | "set_teacher_order"
  | "set_class_order"
  | "set_subject_order"
  | "set_classroom_order"
  | "set_duty_location_order";

export function useSetOrder(command: OrderCommand) {
  return useCommandMutation({
    key: [command],
    run: (ids: number[]) => call<void>(command, { ids }),
    refreshes: "all",
    success: () => toastText("order.saved"),
  });
}
