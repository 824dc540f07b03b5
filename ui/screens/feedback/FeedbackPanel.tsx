// The feedback panel: a floating window beside the sidebar with the user's tickets, the
// form of a new one with up to three screenshots, and a ticket's conversation. Every text
// the server sends is shown as text (its line breaks kept); attachments only as PNG images.
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { ArrowLeft, Bug, Check, ImageOff, Lightbulb, Send, X } from "lucide-react";
import { FeedbackUiContext, MAX_FEEDBACK_SHOTS, useAccountUi, useFeedbackUi, type FeedbackView } from "@/app/shellUi";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { useSidebar } from "@/components/ui/sidebar";
import { useSignedIn } from "@/lib/api/account";
import {
  pngAddress,
  useAttachment,
  useCreateTicket,
  useMarkSeen,
  useReply,
  useTicket,
  useTicketList,
  type FeedbackStatus,
  type FeedbackType,
  type Ticket,
} from "@/lib/api/feedback";
import { formatDateTime, formatMomentDay, relativeTime } from "@/lib/dateText";
import { currentLanguage } from "@/lib/i18n";
import { CaptureLayer } from "./CaptureLayer";
import { readBase64 } from "./capture";

const SUPPORT_MAIL = "destek@brenu.com.tr";
const TITLE_MIN = 5;
const TITLE_MAX = 100;
const MESSAGE_MIN = 10;
const MESSAGE_MAX = 2000;
const COUNTER_FROM = 1800;

function StatusBadge({ status }: { status: FeedbackStatus }) {
  const { t } = useTranslation();
  return (
    <span data-ticket-status={status} className="inline-flex items-center gap-1 rounded-full bg-muted px-2 py-0.5 text-xs text-foreground">
      {status === "resolved" && <Check className="size-3" aria-hidden />}
      {t(`feedback.status.${status}`)}
    </span>
  );
}

function TypeIcon({ type }: { type: FeedbackType }) {
  return type === "bug" ? <Bug className="size-4 shrink-0" aria-hidden /> : <Lightbulb className="size-4 shrink-0" aria-hidden />;
}

function HomeView({ signedIn }: { signedIn: boolean }) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const ui = useFeedbackUi();
  const account = useAccountUi();
  const list = useTicketList(signedIn, 60_000);
  return (
    <div className="flex h-full flex-col gap-4 overflow-y-auto p-4">
      <p className="text-sm">
        <strong>{t("feedback.welcome.hello")}</strong> {t("feedback.welcome.body")}
      </p>
      {!signedIn ? (
        <div className="space-y-2 rounded-lg border p-3 text-sm">
          <p>{t("feedback.login.body")}</p>
          <Button size="sm" data-track="feedback.login" onClick={account.openLogin}>
            {t("feedback.login.button")}
          </Button>
          <p className="text-muted-foreground">
            {t("feedback.login.noAccount")}{" "}
            <button type="button" className="underline" data-track="feedback.register" onClick={account.openRegister}>
              {t("feedback.login.register")}
            </button>
          </p>
        </div>
      ) : (
        <section className="space-y-2" aria-label={t("feedback.list.title")}>
          <h3 className="text-sm font-semibold">{t("feedback.list.title")}</h3>
          {list.isLoading ? (
            [0, 1, 2].map((i) => <div key={i} className="h-12 animate-pulse rounded-lg bg-muted" />)
          ) : list.isError ? (
            <div className="space-y-2 text-sm">
              <p>{t("feedback.list.error")}</p>
              <Button size="sm" variant="outline" onClick={() => void list.refetch()}>
                {t("feedback.list.retry")}
              </Button>
            </div>
          ) : (list.data ?? []).length === 0 ? (
            <p className="text-sm text-muted-foreground">{t("feedback.list.empty")}</p>
          ) : (
            <ul className="space-y-1">
              {(list.data ?? []).map((row) => (
                <li key={row.id}>
                  <button
                    type="button"
                    data-ticket-row={row.id}
                    data-unread={row.unread ? "true" : "false"}
                    data-track="feedback.open_ticket"
                    onClick={() => ui.go({ kind: "detail", id: row.id })}
                    className="flex w-full items-center gap-2 rounded-lg border px-3 py-2 text-left text-sm hover:bg-muted"
                  >
                    <TypeIcon type={row.type} />
                    <span className={cn("min-w-0 flex-1 truncate", row.unread && "font-semibold")}>{row.title}</span>
                    <StatusBadge status={row.status} />
                    <span className="shrink-0 text-xs text-muted-foreground">{relativeTime(row.updated_at, lang)}</span>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </section>
      )}
      <div className="mt-auto space-y-2">
        {signedIn && (
          <Button className="w-full" data-track="feedback.new" onClick={() => ui.go({ kind: "new" })}>
            {t("feedback.new.title")}
          </Button>
        )}
        <p className="text-center text-xs text-muted-foreground">
          {t("feedback.support.short")}{" "}
          <a href={`mailto:${SUPPORT_MAIL}`} className="underline" data-track="feedback.support_mail">
            {SUPPORT_MAIL}
          </a>
        </p>
      </div>
    </div>
  );
}

function NewView() {
  const { t } = useTranslation();
  const ui = useFeedbackUi();
  const create = useCreateTicket();
  const [tried, setTried] = useState(false);
  const [asking, setAsking] = useState(false);
  const [preview, setPreview] = useState<string | null>(null);
  const { draft } = ui;
  const kind = draft.type ?? "bug";
  const errors = {
    type: draft.type === null,
    title: draft.title.trim().length < TITLE_MIN,
    message: draft.message.trim().length < MESSAGE_MIN,
  };
  const dirty = draft.type !== null || draft.title.trim() !== "" || draft.message.trim() !== "" || draft.shots.length > 0;

  const leave = () => {
    ui.clearDraft();
    ui.go({ kind: "home" });
  };
  const submit = async () => {
    setTried(true);
    if (errors.type || errors.title || errors.message || create.isPending) return;
    const screenshots = await Promise.all(
      draft.shots.map(async (s) => ({ data_b64: await readBase64(s.blob), width: s.width, height: s.height })),
    );
    create.mutate(
      {
        type: kind,
        title: draft.title.trim(),
        message: draft.message.trim(),
        screenshots,
        user_agent: navigator.userAgent.slice(0, 300),
      },
      {
        onSuccess: (ticket) => {
          ui.clearDraft();
          ui.go({ kind: "detail", id: ticket.id });
        },
      },
    );
  };

  return (
    <form
      className="flex h-full flex-col"
      onSubmit={(e) => {
        e.preventDefault();
        void submit();
      }}
    >
      <div className="flex-1 space-y-3 overflow-y-auto p-4">
        <div role="radiogroup" aria-label={t("feedback.new.type")} className="flex gap-2">
          {(["bug", "request"] as const).map((type) => (
            <button
              key={type}
              type="button"
              role="radio"
              aria-checked={draft.type === type}
              data-track={`feedback.type_${type}`}
              onClick={() => ui.patchDraft({ type })}
              className={cn(
                "flex flex-1 items-center justify-center gap-2 rounded-lg border px-3 py-2 text-sm",
                draft.type === type && "border-primary bg-primary/10 font-medium",
              )}
            >
              <TypeIcon type={type} />
              {t(`feedback.type.${type}`)}
            </button>
          ))}
        </div>
        {tried && errors.type && <p className="text-xs text-destructive">{t("feedback.new.errors.type")}</p>}
        <label className="block space-y-1 text-sm">
          <span className="font-medium">{t("feedback.new.titleLabel")}</span>
          <input
            id="feedback-title"
            className="w-full rounded-md border bg-background px-2 py-1.5"
            maxLength={TITLE_MAX}
            value={draft.title}
            aria-invalid={tried && errors.title}
            placeholder={t(`feedback.new.titlePlaceholder.${kind}`)}
            onChange={(e) => ui.patchDraft({ title: e.target.value })}
          />
          {tried && errors.title && (
            <span className="block text-xs text-destructive">{t("feedback.new.errors.title", { min: TITLE_MIN })}</span>
          )}
        </label>
        <label className="block space-y-1 text-sm">
          <span className="flex justify-between font-medium">
            {t("feedback.new.messageLabel")}
            {draft.message.length >= COUNTER_FROM && (
              <span className="text-xs text-muted-foreground tabular-nums">
                {draft.message.length}/{MESSAGE_MAX}
              </span>
            )}
          </span>
          <textarea
            id="feedback-message"
            className="min-h-32 w-full rounded-md border bg-background px-2 py-1.5"
            maxLength={MESSAGE_MAX}
            value={draft.message}
            aria-invalid={tried && errors.message}
            placeholder={t(`feedback.new.messagePlaceholder.${kind}`)}
            onChange={(e) => ui.patchDraft({ message: e.target.value })}
          />
          {tried && errors.message && (
            <span className="block text-xs text-destructive">{t("feedback.new.errors.message", { min: MESSAGE_MIN })}</span>
          )}
        </label>
        <div className="space-y-2 text-sm">
          <p className="font-medium">
            {t("feedback.shots.label")}{" "}
            <span className="text-muted-foreground tabular-nums">
              {draft.shots.length}/{MAX_FEEDBACK_SHOTS}
            </span>
          </p>
          <div className="flex flex-wrap gap-2">
            {draft.shots.map((shot) => (
              <div key={shot.id} className="relative size-16">
                <button type="button" className="size-16 overflow-hidden rounded border" onClick={() => setPreview(shot.url)}>
                  <img data-shot src={shot.url} alt="" className="size-full object-cover" />
                </button>
                <button
                  type="button"
                  aria-label={t("feedback.shots.remove")}
                  data-track="feedback.shot_remove"
                  onClick={() => ui.removeShot(shot.id)}
                  className="absolute -top-1.5 -right-1.5 rounded-full bg-background p-0.5 shadow"
                >
                  <X className="size-3" aria-hidden />
                </button>
              </div>
            ))}
          </div>
          {draft.shots.length > 0 && <p className="text-xs text-muted-foreground">{t("feedback.new.privacy")}</p>}
          <Button
            type="button"
            variant="outline"
            size="sm"
            disabled={draft.shots.length >= MAX_FEEDBACK_SHOTS}
            data-track="feedback.capture_start"
            onClick={() => ui.setCapturing(true)}
          >
            {t("feedback.shots.add")}
          </Button>
          {draft.shots.length >= MAX_FEEDBACK_SHOTS && (
            <p className="text-xs text-muted-foreground">{t("feedback.shots.full", { max: MAX_FEEDBACK_SHOTS })}</p>
          )}
        </div>
      </div>
      {asking ? (
        <div role="alertdialog" aria-label={t("feedback.new.discardTitle")} className="space-y-2 border-t p-3 text-sm">
          <p className="font-medium">{t("feedback.new.discardTitle")}</p>
          <div className="flex justify-end gap-2">
            <Button type="button" variant="outline" size="sm" onClick={() => setAsking(false)}>
              {t("feedback.new.discardKeep")}
            </Button>
            <Button type="button" variant="destructive" size="sm" data-track="feedback.discard" onClick={leave}>
              {t("feedback.new.discardConfirm")}
            </Button>
          </div>
        </div>
      ) : (
        <div className="flex justify-end gap-2 border-t p-3">
          <Button type="button" variant="outline" onClick={() => (dirty ? setAsking(true) : leave())}>
            {t("feedback.new.cancel")}
          </Button>
          <Button type="submit" disabled={create.isPending} data-track="feedback.send">
            {create.isPending ? t("feedback.new.sending") : t("feedback.new.send")}
          </Button>
        </div>
      )}
      {preview && (
        <div className="fixed inset-0 z-[95] flex items-center justify-center bg-black/60" onClick={() => setPreview(null)}>
          <img src={preview} alt="" className="max-h-[90vh] max-w-[90vw] rounded shadow" />
        </div>
      )}
    </form>
  );
}

function Attachment({ ticketId, attachmentId }: { ticketId: string; attachmentId: string }) {
  const got = useAttachment(ticketId, attachmentId);
  const address = got.data !== undefined ? pngAddress(got.data) : null;
  if (got.isLoading) return <div className="size-16 animate-pulse rounded bg-muted" />;
  if (!address)
    return (
      <div data-attachment-broken className="flex size-16 items-center justify-center rounded border">
        <ImageOff className="size-5 text-muted-foreground" aria-hidden />
      </div>
    );
  return <img data-attachment src={address} alt="" className="size-16 rounded border object-cover" />;
}

function Bubble({ mine, label, time, children }: { mine: boolean; label: string; time: string; children: React.ReactNode }) {
  return (
    <div className={cn("flex gap-2", mine ? "justify-end" : "justify-start")}>
      {!mine && (
        <span className="flex size-7 shrink-0 items-center justify-center rounded-full bg-primary text-[10px] font-semibold text-primary-foreground">
          BO
        </span>
      )}
      <div className={cn("max-w-[80%] space-y-1 rounded-xl px-3 py-2 text-sm", mine ? "bg-green-600 text-white" : "bg-muted")}>
        <p className="text-xs font-semibold opacity-80">{label}</p>
        {children}
        {time && <p className="text-[10px] opacity-70">{time}</p>}
      </div>
    </div>
  );
}

function DetailView({ id, ticket }: { id: string; ticket: ReturnType<typeof useTicket> }) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const ui = useFeedbackUi();
  const seen = useMarkSeen();
  const reply = useReply(id);
  const [text, setText] = useState("");
  const end = useRef<HTMLDivElement>(null);
  const data = ticket.data;
  const marked = useRef(false);
  useEffect(() => {
    if (data?.unread && !marked.current) {
      marked.current = true;
      seen.mutate(id);
    }
  }, [data?.unread, id, seen]);
  const count = data?.messages.length ?? 0;
  // A block body: scrollIntoView may answer a promise, which is no clean-up.
  useEffect(() => {
    end.current?.scrollIntoView({ block: "end" });
  }, [count]);

  if (ticket.isLoading)
    return (
      <div className="space-y-2 p-4">
        <div className="h-16 animate-pulse rounded-lg bg-muted" />
        <div className="h-16 animate-pulse rounded-lg bg-muted" />
      </div>
    );
  if (!data)
    return (
      <div className="space-y-2 p-4 text-sm">
        <p>{t("feedback.detail.error")}</p>
        <Button size="sm" variant="outline" onClick={() => void ticket.refetch()}>
          {t("feedback.list.retry")}
        </Button>
      </div>
    );
  const stamp = (iso: string) => formatDateTime(iso, lang);
  const resolved = data.status === "resolved";
  const send = () => {
    const message = text.trim();
    if (!message || reply.isPending) return;
    reply.mutate(message, { onSuccess: () => setText("") });
  };
  return (
    <div className="flex h-full flex-col">
      <div className="flex-1 space-y-3 overflow-y-auto p-4">
        {data.messages.map((m) => (
          <Bubble key={m.id} mine={m.author === "user"} label={m.author === "user" ? t("feedback.you") : t("feedback.team")} time={stamp(m.created_at)}>
            <p data-message-body className="break-words whitespace-pre-wrap">
              {m.body}
            </p>
            {m.attachments.length > 0 && (
              <div className="flex flex-wrap gap-1">
                {m.attachments.map((a) => (
                  <Attachment key={a.id} ticketId={data.id} attachmentId={a.id} />
                ))}
              </div>
            )}
          </Bubble>
        ))}
        {!data.messages.some((m) => m.author === "admin") && (
          <Bubble mine={false} label={t("feedback.team")} time="">
            <p>{t("feedback.detail.received")}</p>
          </Bubble>
        )}
        {resolved && data.resolved_at && (
          <p className="text-center text-xs text-muted-foreground">
            {t("feedback.detail.resolvedAt", { date: stamp(data.resolved_at) })}
          </p>
        )}
        <div ref={end} />
      </div>
      {resolved ? (
        <div data-ticket-locked className="space-y-2 border-t p-3 text-sm">
          <p>{t("feedback.detail.locked")}</p>
          <Button size="sm" data-track="feedback.new_from_locked" onClick={() => ui.go({ kind: "new" })}>
            {t("feedback.new.title")}
          </Button>
        </div>
      ) : (
        <div className="flex items-end gap-2 border-t p-3">
          <textarea
            id="feedback-reply"
            rows={1}
            maxLength={MESSAGE_MAX}
            value={text}
            placeholder={t("feedback.detail.replyPlaceholder")}
            className="max-h-32 min-h-9 flex-1 resize-none rounded-md border bg-background px-2 py-1.5 text-sm [field-sizing:content]"
            onChange={(e) => setText(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter" && !e.shiftKey && !e.nativeEvent.isComposing) {
                e.preventDefault();
                send();
              }
            }}
          />
          <Button
            size="icon"
            aria-label={t("feedback.new.send")}
            disabled={text.trim() === "" || reply.isPending}
            data-track="feedback.reply"
            onClick={send}
          >
            <Send className="size-4" aria-hidden />
          </Button>
        </div>
      )}
    </div>
  );
}

function Header({ view, ticket }: { view: FeedbackView; ticket?: Ticket }) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const ui = useFeedbackUi();
  const title =
    view.kind === "home" ? t("feedback.title") : view.kind === "new" ? t("feedback.new.title") : (ticket?.title ?? "");
  const subtitle =
    view.kind === "home"
      ? t("feedback.subtitle")
      : view.kind === "detail" && ticket
        ? [t(`feedback.type.${ticket.type}`), `#${ticket.number}`, formatMomentDay(ticket.created_at, lang, "numeric")].join(" · ")
        : "";
  return (
    <div className="flex items-center gap-2 bg-primary px-3 py-2 text-primary-foreground">
      {view.kind !== "home" && (
        <button type="button" aria-label={t("feedback.back")} data-track="feedback.back" onClick={() => ui.go({ kind: "home" })}>
          <ArrowLeft className="size-4" aria-hidden />
        </button>
      )}
      <div className="min-w-0 flex-1">
        <h2 data-feedback-title className="truncate text-sm font-semibold">
          {title}
        </h2>
        {subtitle && <p className="truncate text-xs opacity-80">{subtitle}</p>}
      </div>
      {view.kind === "detail" && ticket && <StatusBadge status={ticket.status} />}
      <button type="button" aria-label={t("feedback.close")} data-track="feedback.close" onClick={ui.close}>
        <X className="size-4" aria-hidden />
      </button>
    </div>
  );
}

function DetailFrame({ id }: { id: string }) {
  const ticket = useTicket(id);
  return (
    <>
      <Header view={{ kind: "detail", id }} ticket={ticket.data} />
      <div className="min-h-0 flex-1">
        <DetailView id={id} ticket={ticket} />
      </div>
    </>
  );
}

export function FeedbackPanel() {
  const { t } = useTranslation();
  const ui = useFeedbackUi();
  const signedIn = useSignedIn();
  const { narrow, open: sidebarOpen } = useSidebar();
  const view: FeedbackView = signedIn ? ui.view : { kind: "home" };
  // The list is read again whenever the panel opens, closes or changes view.
  const list = useTicketList(signedIn, 0);
  const first = useRef(true);
  const refetch = list.refetch;
  useEffect(() => {
    if (first.current) {
      first.current = false;
      return;
    }
    if (signedIn) void refetch();
  }, [ui.open, view.kind, signedIn, refetch]);
  // Signing out ends any ticket or form on screen: a later sign-in starts at home.
  const go = ui.go;
  useEffect(() => {
    if (!signedIn) go({ kind: "home" });
  }, [signedIn, go]);
  // Escape closes the panel as it closes a dialog, unless a layer over it (a dialog, a
  // menu) has taken the key first.
  const { open, close } = ui;
  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape" && !e.defaultPrevented && !e.isComposing) close();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [open, close]);
  if (ui.capturing) return <CaptureLayer />;
  if (!ui.open) return null;
  return (
    <FeedbackUiContext.Provider value={ui}>
      <div
        role="dialog"
        aria-label={t("feedback.title")}
        data-feedback-ui
        data-feedback-panel
        className={cn(
          "fixed z-50 flex flex-col overflow-hidden rounded-xl border bg-background shadow-xl",
          // Below the header's band, where the notifications show.
          narrow ? "inset-x-0 top-[var(--notice-band)] bottom-0 rounded-none" : "bottom-2 h-[min(640px,calc(100vh-var(--notice-band)-0.5rem))] w-[420px]",
        )}
        style={narrow ? undefined : { left: sidebarOpen ? "calc(200px + 0.5rem)" : "0.5rem" }}
      >
        {view.kind === "detail" ? (
          <DetailFrame key={view.id} id={view.id} />
        ) : (
          <>
            <Header view={view} />
            <div key={view.kind} className="min-h-0 flex-1">
              {view.kind === "home" ? <HomeView signedIn={signedIn} /> : <NewView />}
            </div>
          </>
        )}
      </div>
    </FeedbackUiContext.Provider>
  );
}
