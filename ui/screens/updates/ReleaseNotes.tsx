// Release notes rendered from markdown: raw HTML in them is not rendered, the result is
// reduced to a safe set of elements, and a link opens in the system browser, never inside
// the window (an address without an allowed scheme is dropped).
import Markdown, { type Components } from "react-markdown";
import rehypeSanitize from "rehype-sanitize";
import remarkGfm from "remark-gfm";
import { openUrl } from "@/lib/native/opener";
import { safeLink } from "@/lib/versions";

const components: Components = {
  h1: ({ children }) => <h3 className="mt-3 mb-1 text-sm font-semibold">{children}</h3>,
  h2: ({ children }) => <h3 className="mt-3 mb-1 text-sm font-semibold">{children}</h3>,
  h3: ({ children }) => <h4 className="mt-2 mb-1 text-xs font-semibold">{children}</h4>,
  p: ({ children }) => <p className="my-1.5 text-sm">{children}</p>,
  ul: ({ children }) => <ul className="my-1.5 list-disc space-y-0.5 pl-5 text-sm">{children}</ul>,
  ol: ({ children }) => <ol className="my-1.5 list-decimal space-y-0.5 pl-5 text-sm">{children}</ol>,
  code: ({ children }) => <code className="rounded bg-muted px-1 py-0.5 text-xs">{children}</code>,
  hr: () => <hr className="my-3" />,
  a: ({ href, children }) =>
    href ? (
      <a
        href={href}
        className="text-primary underline underline-offset-2"
        onClick={(e) => {
          e.preventDefault();
          void openUrl(href);
        }}
      >
        {children}
      </a>
    ) : (
      <span>{children}</span>
    ),
};

export function ReleaseNotes({ markdown }: { markdown: string }) {
  return (
    <Markdown
      remarkPlugins={[remarkGfm]}
      rehypePlugins={[rehypeSanitize]}
      skipHtml
      urlTransform={safeLink}
      components={components}
    >
      {markdown}
    </Markdown>
  );
}
