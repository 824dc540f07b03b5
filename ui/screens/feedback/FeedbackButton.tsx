// The sidebar's entry to the feedback panel, with a dot while a ticket has an unread answer.
import { useTranslation } from "react-i18next";
import { MessageSquareText } from "lucide-react";
import { useFeedbackUi } from "@/app/shellUi";
import { useSidebar } from "@/components/ui/sidebar";
import { cn } from "@/components/ui/cn";
import { useSignedIn } from "@/lib/api/account";
import { useTicketList } from "@/lib/api/feedback";

export function FeedbackButton() {
  const { t } = useTranslation();
  const ui = useFeedbackUi();
  const { closeSheet } = useSidebar();
  const signedIn = useSignedIn();
  const list = useTicketList(signedIn, 5 * 60_000);
  const unread = signedIn && (list.data ?? []).some((r) => r.unread);
  return (
    <button
      type="button"
      aria-pressed={ui.open}
      data-track="feedback.open"
      onClick={() => {
        ui.toggle();
        closeSheet();
      }}
      className={cn(
        "flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-sm hover:bg-sidebar-accent",
        ui.open && "bg-sidebar-accent font-medium",
      )}
    >
      <MessageSquareText className="size-4" aria-hidden />
      <span className="truncate">{t("feedback.title")}</span>
      {unread && (
        <span data-feedback-dot role="img" aria-label={t("feedback.unreadDot")} className="ml-auto size-2 rounded-full bg-red-500" />
      )}
    </button>
  );
}
