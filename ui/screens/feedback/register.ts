// The feedback panel's parts of the shell: the sidebar's button and the panel.
import { shellParts } from "@/app/shellUi";
import { FeedbackButton } from "./FeedbackButton";
import { FeedbackPanel } from "./FeedbackPanel";

export function registerFeedbackParts(): void {
  shellParts.feedbackButton = FeedbackButton;
  shellParts.feedbackPanel = FeedbackPanel;
}
