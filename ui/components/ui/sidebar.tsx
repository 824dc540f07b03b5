// The sidebar frame: open at start, Ctrl+B (Cmd+B) toggles it. In a window narrower than
// 1,024 px it becomes a sheet of 18rem that the header's toggle opens; otherwise it is
// 200 px wide and slides out of view when collapsed.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { cn } from "./cn";
import { Sheet } from "./sheet";

export const NARROW_QUERY = "(max-width: 1023.98px)";

export function useMediaQuery(query: string): boolean {
  const get = () => (typeof window !== "undefined" && window.matchMedia ? window.matchMedia(query).matches : false);
  const [matches, setMatches] = useState(get);
  useEffect(() => {
    if (!window.matchMedia) return;
    const mq = window.matchMedia(query);
    const on = () => setMatches(mq.matches);
    on();
    mq.addEventListener("change", on);
    return () => mq.removeEventListener("change", on);
  }, [query]);
  return matches;
}

interface SidebarState {
  narrow: boolean;
  open: boolean; // the wide sidebar
  sheetOpen: boolean; // the narrow sheet
  setOpen(open: boolean): void;
  setSheetOpen(open: boolean): void;
  toggle(): void;
  // Closes the sheet in a narrow window; the wide sidebar stays as it is.
  closeSheet(): void;
}

const SidebarContext = createContext<SidebarState | null>(null);

export function useSidebar(): SidebarState {
  const v = useContext(SidebarContext);
  if (!v) throw new Error("useSidebar must be used inside SidebarProvider");
  return v;
}

export function SidebarProvider({ children }: { children: ReactNode }) {
  const narrow = useMediaQuery(NARROW_QUERY);
  const [open, setOpen] = useState(true);
  const [sheetOpen, setSheetOpen] = useState(false);
  const toggle = useCallback(() => {
    if (narrow) setSheetOpen((o) => !o);
    else setOpen((o) => !o);
  }, [narrow]);
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if ((e.ctrlKey || e.metaKey) && !e.altKey && !e.shiftKey && e.key.toLowerCase() === "b") {
        e.preventDefault();
        toggle();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [toggle]);
  const value = useMemo<SidebarState>(
    () => ({ narrow, open, sheetOpen, setOpen, setSheetOpen, toggle, closeSheet: () => setSheetOpen(false) }),
    [narrow, open, sheetOpen, toggle],
  );
  return (
    <SidebarContext.Provider value={value}>
      <div className="flex h-full w-full">{children}</div>
    </SidebarContext.Provider>
  );
}

export function Sidebar({ title, children }: { title: string; children: ReactNode }) {
  const { narrow, open, sheetOpen, setSheetOpen } = useSidebar();
  if (narrow) {
    return (
      <Sheet open={sheetOpen} onOpenChange={setSheetOpen} title={title} className="w-[18rem]">
        <nav aria-label={title} className="flex h-full flex-col" data-sidebar="sheet">
          {children}
        </nav>
      </Sheet>
    );
  }
  return (
    <div
      className={cn("relative h-full shrink-0 transition-[width] duration-200 ease-linear", open ? "w-[200px]" : "w-0")}
      data-state={open ? "expanded" : "collapsed"}
      data-sidebar="frame"
    >
      <nav
        aria-label={title}
        aria-hidden={!open}
        inert={!open}
        className={cn(
          "fixed top-0 bottom-0 left-0 z-10 flex w-[200px] flex-col border-r bg-sidebar text-sidebar-foreground",
          "transition-transform duration-200 ease-linear",
          open ? "translate-x-0" : "-translate-x-full",
        )}
      >
        {children}
      </nav>
    </div>
  );
}
