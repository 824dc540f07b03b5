// The top of every screen in the shell: a title with an optional muted side text, an
// optional description, the screen's actions and, with a help key, the help button.
import type { ReactNode } from "react";
import { shellParts } from "./shellUi";

export function PageHeader({
  title,
  description,
  actions,
  helpKey,
  side,
}: {
  title: string;
  side?: string;
  description?: string;
  actions?: ReactNode;
  helpKey?: string;
}) {
  const Help = shellParts.helpButton;
  return (
    <div data-page-header className="flex flex-wrap items-start justify-between gap-3 px-6 pt-5 pb-4">
      <div className="min-w-0">
        <div className="flex items-center gap-2">
          <h1 className="truncate text-xl font-semibold tracking-tight">{title}</h1>
          {side && (
            <span className="truncate text-sm text-muted-foreground" data-header-side>
              {side}
            </span>
          )}
          {helpKey && Help && <Help helpKey={helpKey} />}
        </div>
        {/* Wrapped where the window is narrow: a description cut short says half of what it means. */}
        {description && (
          <p className="mt-0.5 text-sm break-words text-muted-foreground" data-page-description>
            {description}
          </p>
        )}
      </div>
      {actions && <div className="flex max-w-full items-center gap-2 overflow-x-auto">{actions}</div>}
    </div>
  );
}
