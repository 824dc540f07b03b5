import { Popover as P } from "radix-ui";
import type { ReactNode } from "react";
import { cn } from "./cn";
import { clearOfNotices } from "./noticeArea";
import { sealedLayer } from "./layer";

export const Popover = P.Root;
export const PopoverTrigger = P.Trigger;
export const PopoverAnchor = P.Anchor;

export function PopoverContent({
  children,
  className,
  side = "top",
  align = "start",
}: {
  children: ReactNode;
  className?: string;
  side?: "top" | "right" | "bottom" | "left";
  align?: "start" | "center" | "end";
}) {
  return (
    <P.Portal>
      <P.Content
        {...sealedLayer}
        side={side}
        align={align}
        sideOffset={6}
        collisionPadding={clearOfNotices}
        className={cn("z-50 w-72 rounded-lg border bg-popover p-3 text-popover-foreground shadow-md outline-none", className)}
      >
        {children}
      </P.Content>
    </P.Portal>
  );
}
