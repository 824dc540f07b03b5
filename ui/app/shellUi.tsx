// The UI contexts that the shell provides to every screen. Each owns dialogs or panels of
// its own; those are registered in `shellParts` by the issue that builds them, and an
// entry that needs a missing part is shown unavailable.
import { useMemo, useState, type ComponentType, type ReactNode } from "react";
import { createUiContext } from "./uiContext";

export interface DialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
}

export const shellParts: {
  loginDialog: ComponentType<DialogProps & { email?: string; onRegister(): void }> | null;
  registerDialog: ComponentType<DialogProps & { onLogin(email?: string): void }> | null;
  feedbackPanel: ComponentType | null;
  feedbackButton: ComponentType | null;
  newYearDialog: ComponentType<DialogProps> | null;
  // The header's right side, in this order.
  setupBadge: ComponentType | null;
  warningsBadge: ComponentType | null;
  accountMenu: ComponentType | null;
  // The card stack, in this order: app update, engine download, engine update, usage data.
  cards: ComponentType[];
  // The help button of a page header (given the screen's help key).
  helpButton: ComponentType<{ helpKey: string }> | null;
  // The dot of the navigation's what's-new entry.
  whatsNewDot: ComponentType | null;
} = {
  loginDialog: null,
  registerDialog: null,
  feedbackPanel: null,
  feedbackButton: null,
  newYearDialog: null,
  setupBadge: null,
  warningsBadge: null,
  accountMenu: null,
  cards: [],
  helpButton: null,
  whatsNewDot: null,
};

export interface AccountUi {
  openLogin(): void;
  openLoginWithEmail(email: string): void;
  openRegister(): void;
}
export const [AccountUiContext, useAccountUi] = createUiContext<AccountUi>("AccountUi");

export function AccountUiProvider({ children }: { children: ReactNode }) {
  const [dialog, setDialog] = useState<{ kind: "login" | "register"; email?: string } | null>(null);
  const value = useMemo<AccountUi>(
    () => ({
      openLogin: () => setDialog({ kind: "login" }),
      openLoginWithEmail: (email) => setDialog({ kind: "login", email }),
      openRegister: () => setDialog({ kind: "register" }),
    }),
    [],
  );
  const Login = shellParts.loginDialog;
  const Register = shellParts.registerDialog;
  const close = (open: boolean) => !open && setDialog(null);
  return (
    <AccountUiContext.Provider value={value}>
      {children}
      {Login && (
        <Login
          open={dialog?.kind === "login"}
          email={dialog?.email}
          onOpenChange={close}
          onRegister={value.openRegister}
        />
      )}
      {Register && (
        <Register
          open={dialog?.kind === "register"}
          onOpenChange={close}
          onLogin={(email) => (email ? value.openLoginWithEmail(email) : value.openLogin())}
        />
      )}
    </AccountUiContext.Provider>
  );
}

export type FeedbackView = { kind: "home" } | { kind: "new" } | { kind: "detail"; id: string };

export interface FeedbackShot {
  id: string;
  url: string;
  blob: Blob;
  width: number;
  height: number;
}

export interface FeedbackDraft {
  type: "bug" | "request" | null;
  title: string;
  message: string;
  shots: FeedbackShot[];
}

export const MAX_FEEDBACK_SHOTS = 3;
const EMPTY_DRAFT: FeedbackDraft = { type: null, title: "", message: "", shots: [] };

export interface FeedbackUi {
  open: boolean;
  available: boolean;
  setOpen(open: boolean): void;
  toggle(): void;
  close(): void;
  view: FeedbackView;
  go(view: FeedbackView): void;
  draft: FeedbackDraft;
  patchDraft(patch: Partial<Omit<FeedbackDraft, "shots">>): void;
  addShot(shot: FeedbackShot): void;
  removeShot(id: string): void;
  clearDraft(): void;
  capturing: boolean;
  setCapturing(on: boolean): void;
}
export const [FeedbackUiContext, useFeedbackUi] = createUiContext<FeedbackUi>("FeedbackUi");

// The panel's state lives here, above the panel, so that the draft with its screenshots
// survives closing and opening the panel until it is sent or discarded.
export function FeedbackUiProvider({ children }: { children: ReactNode }) {
  const [open, setOpen] = useState(false);
  const [view, go] = useState<FeedbackView>({ kind: "home" });
  const [draft, setDraft] = useState<FeedbackDraft>(EMPTY_DRAFT);
  const [capturing, setCapturing] = useState(false);
  const value = useMemo<FeedbackUi>(
    () => ({
      open,
      available: shellParts.feedbackPanel !== null,
      setOpen,
      toggle: () => setOpen((o) => !o),
      close: () => setOpen(false),
      view,
      go,
      draft,
      patchDraft: (patch) => setDraft((d) => ({ ...d, ...patch })),
      addShot: (shot) =>
        setDraft((d) => {
          if (d.shots.length >= MAX_FEEDBACK_SHOTS) {
            URL.revokeObjectURL(shot.url);
            return d;
          }
          return { ...d, shots: [...d.shots, shot] };
        }),
      removeShot: (id) =>
        setDraft((d) => {
          d.shots.filter((s) => s.id === id).forEach((s) => URL.revokeObjectURL(s.url));
          return { ...d, shots: d.shots.filter((s) => s.id !== id) };
        }),
      clearDraft: () =>
        setDraft((d) => {
          d.shots.forEach((s) => URL.revokeObjectURL(s.url));
          return EMPTY_DRAFT;
        }),
      capturing,
      setCapturing,
    }),
    [open, view, draft, capturing],
  );
  return <FeedbackUiContext.Provider value={value}>{children}</FeedbackUiContext.Provider>;
}

export interface NewYearUi {
  available: boolean;
  openNewYear(): void;
}
export const [NewYearUiContext, useNewYearUi] = createUiContext<NewYearUi>("NewYearUi");

export function NewYearUiProvider({ children }: { children: ReactNode }) {
  const [open, setOpen] = useState(false);
  const Dialog = shellParts.newYearDialog;
  const value = useMemo(() => ({ available: Dialog !== null, openNewYear: () => setOpen(true) }), [Dialog]);
  return (
    <NewYearUiContext.Provider value={value}>
      {children}
      {Dialog && <Dialog open={open} onOpenChange={setOpen} />}
    </NewYearUiContext.Provider>
  );
}
