// A text with single-brace placeholders, each value shown as an emphasised span; a
// placeholder without a value becomes empty.
import type { ReactNode } from "react";

export function Filled({ text, values }: { text: string; values: Record<string, ReactNode> }) {
  const parts = text.split(/(\{[a-zA-Z]+\})/);
  return (
    <>
      {parts.map((part, i) => {
        const m = /^\{([a-zA-Z]+)\}$/.exec(part);
        if (!m) return part;
        const value = values[m[1]];
        return value === undefined || value === null ? null : (
          <span key={i} className="font-medium">
            {value}
          </span>
        );
      })}
    </>
  );
}
