// Feedback tickets: the list (its dot), one ticket with its conversation, a new ticket,
// a reply, the seen mark and the attachments. What the server sends is only ever shown as
// text or as a PNG image.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import i18next from "i18next";
import { toast } from "sonner";
import { ApiError, call, errorText } from "../command";
import { QueryKeys } from "../queryKeys";
import { send } from "../telemetry";

export type FeedbackType = "bug" | "request";
export type FeedbackStatus = "pending" | "answered" | "resolved";

export interface TicketRow {
  id: string;
  type: FeedbackType;
  title: string;
  status: FeedbackStatus;
  updated_at: string;
  unread: boolean;
}

export interface TicketMessage {
  id: string;
  author: string;
  body: string;
  created_at: string;
  attachments: { id: string }[];
}

export interface Ticket extends TicketRow {
  number: number;
  created_at: string;
  resolved_at: string | null;
  messages: TicketMessage[];
}

export interface NewTicket {
  type: FeedbackType;
  title: string;
  message: string;
  screenshots: { data_b64: string; width: number; height: number }[];
  user_agent: string;
}

export function useTicketList(signedIn: boolean, refetchMs: number) {
  return useQuery({
    queryKey: QueryKeys.feedback,
    queryFn: () => call<TicketRow[]>("feedback_list"),
    enabled: signedIn,
    refetchInterval: refetchMs,
  });
}

export function useTicket(id: string) {
  return useQuery({
    queryKey: QueryKeys.feedbackTicket(id),
    queryFn: () => call<Ticket>("feedback_get", { id }),
    staleTime: 0,
    refetchOnMount: "always",
    refetchInterval: 60_000,
    retry: false,
  });
}

// The "data:" address of a PNG attachment, or null when the bytes are no PNG: nothing
// else a server sends is ever shown.
export function pngAddress(base64: string): string | null {
  return base64.startsWith("iVBORw0KGgo") ? `data:image/png;base64,${base64}` : null;
}

export function useAttachment(ticketId: string, attachmentId: string) {
  return useQuery({
    queryKey: QueryKeys.feedbackAttachment(ticketId, attachmentId),
    queryFn: () => call<string>("feedback_attachment", { ticket_id: ticketId, attachment_id: attachmentId }),
    staleTime: Infinity,
    gcTime: 30 * 60_000,
    retry: false,
  });
}

function failed(error: unknown) {
  toast.error(error instanceof ApiError && error.code !== "INTERNAL_ERROR" ? errorText(error) : i18next.t("feedback.toasts.sendFailed"));
}

// Marks the ticket seen, here and in the cached list at once (the sidebar's dot follows).
// A list read already on its way was asked before the mark and would bring the dot back:
// it is cancelled, and the list is read again once the server has the mark.
export function useMarkSeen() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (id: string) => call<null>("feedback_mark_seen", { id }),
    onMutate: async (id: string) => {
      await Promise.all([qc.cancelQueries({ queryKey: QueryKeys.feedback, exact: true }), qc.cancelQueries({ queryKey: QueryKeys.feedbackTicket(id) })]);
      qc.setQueryData<TicketRow[]>(QueryKeys.feedback, (rows) => rows?.map((r) => (r.id === id ? { ...r, unread: false } : r)));
      qc.setQueryData<Ticket>(QueryKeys.feedbackTicket(id), (t) => (t ? { ...t, unread: false } : t));
    },
    onSettled: () => void qc.invalidateQueries({ queryKey: QueryKeys.feedback, exact: true }),
  });
}

export function useCreateTicket() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (input: NewTicket) => call<Ticket>("feedback_create", { input }),
    onSuccess: (ticket, input) => {
      qc.setQueryData(QueryKeys.feedbackTicket(ticket.id), ticket);
      void qc.invalidateQueries({ queryKey: QueryKeys.feedback, exact: true });
      toast.success(i18next.t("feedback.toasts.sent"));
      send("feedback", { name: `create_${input.type}`, status: "ok", meta: { shots: input.screenshots.length } });
    },
    onError: failed,
  });
}

export function useReply(id: string) {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (message: string) => call<Ticket>("feedback_reply", { id, message }),
    onSuccess: (ticket) => {
      qc.setQueryData(QueryKeys.feedbackTicket(id), ticket);
      void qc.invalidateQueries({ queryKey: QueryKeys.feedback, exact: true });
      send("feedback", { name: "reply", status: "ok" });
    },
    onError: (error) => {
      failed(error);
      if (error instanceof ApiError && error.code === "FEEDBACK_CLOSED")
        void qc.invalidateQueries({ queryKey: QueryKeys.feedbackTicket(id) });
    },
  });
}
