// Sign-in with the web account's e-mail and password.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Dialog } from "@/components/ui/dialog";
import { Button } from "@/components/ui/button";
import { Field, Input } from "@/components/ui/input";
import type { DialogProps } from "@/app/shellUi";
import { useLogin } from "@/lib/api/account";

export function LoginDialog({ open, onOpenChange, email: given, onRegister }: DialogProps & { email?: string; onRegister(): void }) {
  const { t } = useTranslation();
  const login = useLogin();
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");

  useEffect(() => {
    if (!open) return;
    if (given !== undefined) {
      setEmail(given);
      setPassword("");
    }
    // After the dialog's own focus handling has run.
    const id = window.setTimeout(() => document.getElementById(given !== undefined ? "login-password" : "login-email")?.focus(), 0);
    return () => window.clearTimeout(id);
  }, [open, given]);

  const close = (next: boolean) => {
    if (next || login.isPending) return;
    setPassword("");
    login.reset();
    onOpenChange(false);
  };
  const canSubmit = email.trim() !== "" && password !== "" && !login.isPending;
  const submit = () => {
    if (!canSubmit) return;
    login.mutate(
      { email: email.trim(), password },
      {
        onSuccess: () => {
          setPassword("");
          onOpenChange(false);
        },
      },
    );
  };

  return (
    <Dialog
      open={open}
      onOpenChange={close}
      title={t("account.loginTitle")}
      description={t("account.loginDesc")}
      closeLabel={t("common.close")}
      className="w-[min(26rem,calc(100vw-2rem))]"
    >
      <form
        className="space-y-4"
        onSubmit={(e) => {
          e.preventDefault();
          submit();
        }}
      >
        <Field id="login-email" label={t("account.email")} required>
          <Input
            id="login-email"
            type="email"
            autoComplete="username"
            value={email}
            onChange={(e) => setEmail(e.target.value)}
          />
        </Field>
        <Field id="login-password" label={t("account.password")} required>
          <Input
            id="login-password"
            type="password"
            autoComplete="current-password"
            value={password}
            onChange={(e) => setPassword(e.target.value)}
          />
        </Field>
        <Button type="submit" className="w-full" disabled={!canSubmit} data-track="account.login">
          {t("account.login")}
        </Button>
        <p className="text-center text-sm text-muted-foreground">
          {t("account.noAccount")}{" "}
          <button
            type="button"
            className="font-medium text-primary underline-offset-2 hover:underline"
            data-track="account.register_open"
            onClick={() => {
              close(false);
              onRegister();
            }}
          >
            {t("account.createFree")}
          </button>
        </p>
      </form>
    </Dialog>
  );
}
