// Start-up, in order: texts, query cache, error listeners, page views, clicks, heartbeat,
// "app_ready", then the first render with the start-up screen.
import { StrictMode, type CSSProperties } from "react";
import { createRoot } from "react-dom/client";
import { I18nextProvider } from "react-i18next";
import { QueryClientProvider } from "@tanstack/react-query";
import { RouterProvider } from "react-router";
import { Toaster } from "sonner";
import "@/styles/index.css";
import { TooltipProvider } from "@/components/ui/tooltip";
import { adoptTokenFromAddress } from "@/lib/bridge";
import { currentLanguage, initTexts } from "@/lib/i18n";
import { prefs, readRaw } from "@/lib/prefs";
import { createQueryClient } from "@/lib/queryClient";
import {
  installClickTracking,
  installErrorListeners,
  sendReady,
  startHeartbeat,
  trackPageViews,
} from "@/lib/telemetry";
import { WarningsBadge } from "@/screens/lessons/WarningsBadge";
import { registerUpdateParts } from "@/screens/updates/register";
import { registerAccountParts } from "@/screens/account/register";
import { registerBackupParts } from "@/screens/backup/register";
import { registerFeedbackParts } from "@/screens/feedback/register";
import { AccessGate } from "./AccessGate";
import { createRouter } from "./routes";
import { shellParts } from "./shellUi";
import { Splash } from "./Splash";
import { applyTheme, ThemeProvider, useTheme, WindowThemeFollower } from "./theme";

// The address may carry the run's token (browser only); it must be gone before the router
// reads the address.
adoptTokenFromAddress();
applyTheme(prefs.theme.read());
shellParts.warningsBadge = WarningsBadge;
registerUpdateParts();
registerAccountParts();
registerBackupParts();
registerFeedbackParts();

const texts = initTexts();
const queryClient = createQueryClient();
installErrorListeners();
const router = createRouter();
trackPageViews(router);
installClickTracking(texts);
startHeartbeat();
sendReady(currentLanguage(texts), readRaw(prefs.theme.key));

// One notice at a time in the header's free room (the next shows as it goes), so that no
// stack grows out of the header, not even while the pointer holds it open.
const NOTICE_OFFSET = { top: 4, right: "var(--notice-right)" };
function Notifications() {
  const { effective } = useTheme();
  return (
    <Toaster
      position="top-right"
      theme={effective}
      closeButton
      visibleToasts={1}
      offset={NOTICE_OFFSET}
      mobileOffset={NOTICE_OFFSET}
      style={{ "--width": "var(--notice-width)" } as CSSProperties}
    />
  );
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <I18nextProvider i18n={texts}>
      <ThemeProvider>
        <WindowThemeFollower />
        <AccessGate>
          <QueryClientProvider client={queryClient}>
            <TooltipProvider delayDuration={300}>
              <RouterProvider router={router} />
            </TooltipProvider>
            <Notifications />
          </QueryClientProvider>
          <Splash />
        </AccessGate>
      </ThemeProvider>
    </I18nextProvider>
  </StrictMode>,
);
