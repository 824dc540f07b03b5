// The shell parts of the updates, help and home screens.
import { shellParts } from "@/app/shellUi";
import { SetupBadge } from "@/screens/home/SetupBadge";
import { HelpButton } from "./HelpButton";
import { AppUpdateCard, ConsentCard, EngineDownloadCard, EngineUpdateCard } from "./UpdateCards";
import { WhatsNewDot } from "./WhatsNewDot";

export function registerUpdateParts(): void {
  shellParts.setupBadge = SetupBadge;
  shellParts.helpButton = HelpButton;
  shellParts.whatsNewDot = WhatsNewDot;
  shellParts.cards = [AppUpdateCard, EngineDownloadCard, EngineUpdateCard, ConsentCard];
}
