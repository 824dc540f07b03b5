// A drop-down menu of actions (Radix dropdown menu).
import { DropdownMenu as M } from "radix-ui";
import type { ReactNode } from "react";
import { cn } from "./cn";
import { clearOfNotices } from "./noticeArea";

export const Menu = M.Root;
export const MenuTrigger = M.Trigger;

export function MenuContent({ children, align = "end" }: { children: ReactNode; align?: "start" | "end" }) {
  return (
    <M.Portal>
      <M.Content
        align={align}
        sideOffset={4}
        collisionPadding={clearOfNotices}
        className="z-50 min-w-40 rounded-lg border bg-popover p-1 text-popover-foreground shadow-md outline-none"
      >
        {children}
      </M.Content>
    </M.Portal>
  );
}

export function MenuItem({
  children,
  onSelect,
  track,
  className,
  disabled,
}: {
  children: ReactNode;
  onSelect(): void;
  track?: string;
  className?: string;
  disabled?: boolean;
}) {
  return (
    <M.Item
      onSelect={onSelect}
      disabled={disabled}
      data-track={track}
      className={cn(
        "flex cursor-default items-center gap-2 rounded-md px-2 py-1.5 text-sm outline-none select-none",
        "data-[highlighted]:bg-accent data-[highlighted]:text-accent-foreground data-[disabled]:opacity-50 [&>svg]:size-4",
        className,
      )}
    >
      {children}
    </M.Item>
  );
}
