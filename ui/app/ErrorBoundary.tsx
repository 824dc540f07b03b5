// Contains a screen that throws while rendering: the error is reported and a card takes
// the screen's place. Navigating elsewhere (a new reset key) clears it.
import { Component, type ErrorInfo, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { AlertTriangle } from "lucide-react";
import { Button } from "@/components/ui/button";
import { reportError } from "@/lib/telemetry";

export function componentStackMeta(stack: string | null | undefined): string {
  const flat = (stack ?? "").replace(/\s+/g, " ").trim();
  return flat.length > 300 ? `${flat.slice(0, 299)}…` : flat;
}

function RenderErrorCard() {
  const { t } = useTranslation();
  return (
    <div className="flex h-full items-center justify-center p-6">
      <div role="alert" className="max-w-md rounded-xl border bg-card p-6 text-card-foreground shadow-sm">
        <div className="mb-3 flex items-center gap-2">
          <AlertTriangle className="size-5 text-destructive" aria-hidden />
          <h2 className="text-lg font-semibold">{t("errors.renderTitle")}</h2>
        </div>
        <p className="mb-5 text-sm text-muted-foreground">{t("errors.renderBody")}</p>
        <div className="flex gap-2">
          <Button data-track="error.reload" onClick={() => window.location.reload()}>
            {t("errors.reload")}
          </Button>
          <Button variant="outline" data-track="error.go_home" onClick={() => window.location.assign("/")}>
            {t("errors.goHome")}
          </Button>
        </div>
      </div>
    </div>
  );
}

interface Props {
  resetKey: string;
  children: ReactNode;
}

export class ErrorBoundary extends Component<Props, { error: unknown; key: string }> {
  state = { error: null as unknown, key: this.props.resetKey };

  static getDerivedStateFromError(error: unknown) {
    return { error: error ?? new Error("render error") };
  }

  static getDerivedStateFromProps(props: Props, state: { error: unknown; key: string }) {
    if (props.resetKey !== state.key) return { error: null, key: props.resetKey };
    return null;
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    reportError("JS_RENDER_ERROR", error, { meta: { component_stack: componentStackMeta(info.componentStack) } });
  }

  render() {
    return this.state.error ? <RenderErrorCard /> : this.props.children;
  }
}
