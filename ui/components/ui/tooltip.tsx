import { Tooltip as T } from "radix-ui";
import type { ReactNode } from "react";
import { clearOfNotices } from "./noticeArea";

export const TooltipProvider = T.Provider;

export function Tooltip({ text, children }: { text: string; children: ReactNode }) {
  return (
    <T.Root>
      <T.Trigger asChild>{children}</T.Trigger>
      <T.Portal>
        <T.Content
          sideOffset={6}
        collisionPadding={clearOfNotices}
          className="z-50 rounded-md bg-primary px-2 py-1 text-xs text-primary-foreground shadow"
        >
          {text}
        </T.Content>
      </T.Portal>
    </T.Root>
  );
}
