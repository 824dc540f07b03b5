// Registration: the form, then the verification step with its resend countdown and the
// sign-in once the address is confirmed.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { toast } from "sonner";
import { Dialog } from "@/components/ui/dialog";
import { Button } from "@/components/ui/button";
import { Field, Input } from "@/components/ui/input";
import type { DialogProps } from "@/app/shellUi";
import { registerAccount, resendVerification, useLogin, type RegisterForm } from "@/lib/api/account";
import { ApiError, errorText } from "@/lib/command";
import { PRIVACY_URL, TERMS_URL } from "@/lib/links";
import { openUrl } from "@/lib/native/opener";
import { invalidFields, LIMITS, REGISTER_FIELDS, RESEND_WAIT_SECONDS, toSend, type RegisterField } from "./registerForm";

const EMPTY: RegisterForm = { name: "", institution: "", phone: "", email: "", password: "" };

const INPUTS: Record<RegisterField, { type?: string; autoComplete: string }> = {
  name: { autoComplete: "name" },
  institution: { autoComplete: "organization" },
  phone: { type: "tel", autoComplete: "tel" },
  email: { type: "email", autoComplete: "email" },
  password: { type: "password", autoComplete: "new-password" },
};

interface Message {
  tone: "error" | "warning";
  text: string;
}

// Seconds left, ticking once a second down to 0; `restart` starts it again.
function useCountdown(): [number, () => void] {
  const [left, setLeft] = useState(0);
  useEffect(() => {
    if (left <= 0) return;
    const id = window.setTimeout(() => setLeft((s) => s - 1), 1000);
    return () => window.clearTimeout(id);
  }, [left]);
  return [left, () => setLeft(RESEND_WAIT_SECONDS)];
}

export function RegisterDialog({ open, onOpenChange, onLogin }: DialogProps & { onLogin(email?: string): void }) {
  const { t } = useTranslation();
  const [form, setForm] = useState<RegisterForm>(EMPTY);
  const [invalid, setInvalid] = useState<Partial<Record<RegisterField, string>>>({});
  const [taken, setTaken] = useState(false);
  const [message, setMessage] = useState<Message | null>(null);
  const [sending, setSending] = useState(false);
  const [verifyEmail, setVerifyEmail] = useState<string | null>(null);
  const [left, restartCountdown] = useCountdown();
  const login = useLogin({ quiet: true });

  useEffect(() => {
    if (!open) return;
    setForm(EMPTY);
    setInvalid({});
    setTaken(false);
    setMessage(null);
    setVerifyEmail(null);
    const id = window.setTimeout(() => document.getElementById("register-name")?.focus(), 0);
    return () => window.clearTimeout(id);
  }, [open]);
  useEffect(() => {
    if (verifyEmail !== null) document.getElementById("register-confirm")?.focus();
  }, [verifyEmail]);

  const patch = (field: RegisterField, value: string) => {
    setForm((f) => ({ ...f, [field]: value }));
    setInvalid((i) => ({ ...i, [field]: undefined }));
    if (field === "email") setTaken(false);
  };

  const submit = async () => {
    if (sending) return;
    setMessage(null);
    const failing = invalidFields(form);
    if (failing.length > 0) {
      setInvalid(Object.fromEntries(failing.map((f) => [f, t(`account.register.invalid.${f}`)])));
      return;
    }
    const sent = toSend(form);
    setSending(true);
    try {
      const result = await registerAccount(sent);
      setVerifyEmail(result.email || sent.email);
      restartCountdown();
    } catch (error) {
      const code = error instanceof ApiError ? error.code : "";
      const field = error instanceof ApiError ? (error.field as RegisterField | undefined) : undefined;
      if (code === "EMAIL_TAKEN") {
        setInvalid((i) => ({ ...i, email: t("account.register.emailTaken") }));
        setTaken(true);
      } else if (code === "VALIDATION_FAILED" && field && REGISTER_FIELDS.includes(field)) {
        setInvalid((i) => ({ ...i, [field]: t(`account.register.invalid.${field}`) }));
      } else if (code === "REGISTRATION_CLOSED") {
        setMessage({ tone: "warning", text: t("account.register.closed") });
      } else if (code === "RATE_LIMITED") {
        setMessage({ tone: "warning", text: t("account.register.rateLimited") });
      } else if (code === "EMAIL_SEND_FAILED") {
        setMessage({ tone: "error", text: t("account.register.sendFailed") });
      } else {
        setMessage({ tone: "error", text: errorText(error) });
      }
    } finally {
      setSending(false);
    }
  };

  const resend = async () => {
    if (verifyEmail === null || left > 0) return;
    setMessage(null);
    try {
      await resendVerification(verifyEmail);
      restartCountdown();
      toast.success(t("account.register.resent"));
    } catch (error) {
      if (error instanceof ApiError && error.code === "RATE_LIMITED") {
        restartCountdown();
        setMessage({ tone: "warning", text: t("account.register.resendRateLimited") });
      } else {
        setMessage({ tone: "error", text: errorText(error) });
      }
    }
  };

  const confirm = () => {
    if (verifyEmail === null) return;
    setMessage(null);
    login.mutate(
      { email: verifyEmail, password: form.password },
      {
        onSuccess: () => {
          setForm(EMPTY);
          onOpenChange(false);
        },
        onError: (error) => {
          if (error instanceof ApiError && error.code === "EMAIL_NOT_VERIFIED")
            setMessage({ tone: "warning", text: t("account.register.notVerified") });
          else setMessage({ tone: "error", text: errorText(error) });
        },
      },
    );
  };

  const messageLine = message && (
    <p data-register-message className={message.tone === "error" ? "text-sm text-destructive" : "text-sm text-amber-600"}>
      {message.text}
    </p>
  );

  const formStep = (
    <form
      className="space-y-3"
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        void submit();
      }}
    >
      {REGISTER_FIELDS.map((field) => (
        <Field
          key={field}
          id={`register-${field}`}
          label={t(`account.register.${field}`)}
          hint={field === "password" ? t("account.register.passwordHint") : undefined}
          required
        >
          <Input
            id={`register-${field}`}
            type={INPUTS[field].type}
            autoComplete={INPUTS[field].autoComplete}
            maxLength={LIMITS[field].max}
            value={form[field]}
            aria-invalid={invalid[field] !== undefined || undefined}
            data-invalid={invalid[field] !== undefined ? "1" : undefined}
            onChange={(e) => patch(field, e.target.value)}
          />
          {invalid[field] && (
            <p data-field-error={field} className="text-xs text-destructive">
              {invalid[field]}{" "}
              {field === "email" && taken && (
                <button
                  type="button"
                  className="font-medium underline"
                  data-track="account.register_to_login"
                  onClick={() => {
                    const email = form.email.trim().toLowerCase();
                    onOpenChange(false);
                    onLogin(email);
                  }}
                >
                  {t("account.register.goLogin")}
                </button>
              )}
            </p>
          )}
        </Field>
      ))}
      {messageLine}
      <p className="flex gap-3 text-xs text-muted-foreground">
        <button type="button" className="underline" data-track="account.register_terms" onClick={() => void openUrl(TERMS_URL)}>
          {t("account.register.terms")}
        </button>
        <button type="button" className="underline" data-track="account.register_privacy" onClick={() => void openUrl(PRIVACY_URL)}>
          {t("account.register.privacy")}
        </button>
      </p>
      <div className="flex justify-end gap-2 pt-1">
        <Button type="button" variant="outline" data-track="account.register_cancel" onClick={() => onOpenChange(false)}>
          {t("common.cancel")}
        </Button>
        <Button type="submit" disabled={sending} data-track="account.register_submit">
          {t("account.register.submit")}
        </Button>
      </div>
    </form>
  );

  const verifyStep = (
    <div data-verify-step className="flex min-h-[26rem] flex-col gap-3">
      <h3 className="text-base font-semibold">{t("account.register.verifyTitle")}</h3>
      <p className="text-sm">
        {t("account.register.sentTo")} <strong data-verify-email>{verifyEmail}</strong>
      </p>
      <p className="text-sm text-muted-foreground">{t("account.register.checkSpam")}</p>
      <p className="text-sm text-muted-foreground">{t("account.register.afterVerify")}</p>
      {messageLine}
      <div className="mt-auto flex flex-wrap justify-end gap-2">
        <Button variant="outline" disabled={left > 0} data-track="account.register_resend" onClick={() => void resend()}>
          {left > 0 ? t("account.register.resendIn", { seconds: left }) : t("account.register.resend")}
        </Button>
        <Button id="register-confirm" disabled={login.isPending} data-track="account.register_confirm" onClick={confirm}>
          {t("account.register.confirm")}
        </Button>
      </div>
    </div>
  );

  return (
    <Dialog
      open={open}
      onOpenChange={(next) => !next && !sending && onOpenChange(false)}
      title={t("account.register.title")}
      description={t("account.register.desc")}
      closeLabel={t("common.close")}
      className="w-[min(30rem,calc(100vw-2rem))]"
    >
      {verifyEmail === null ? formStep : verifyStep}
    </Dialog>
  );
}
