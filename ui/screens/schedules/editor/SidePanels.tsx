// The right-hand panels: the entities of the view type with their weekly hours, and the
// lessons still missing hours, per entity, each a chip that arms the lesson.
import { useTranslation } from "react-i18next";
import type { EntityKind } from "@/lib/api/scheduleGrid";
import type { EditorLesson } from "./editorModel";
import type { EntityFigures } from "./entityFigures";
import type { EntityRow } from "./useEditorData";

const LIST_TITLE: Record<EntityKind, string> = { teacher: "teachers", class: "classes", classroom: "classrooms" };
const LIST_ROW_PX = 22;
const LIST_CHUNK = 20;

function chunks<T>(items: T[], size: number): T[][] {
  const out: T[][] = [];
  for (let i = 0; i < items.length; i += size) out.push(items.slice(i, i + size));
  return out;
}

export function EntityList({ kind, entities, figures, onOpen }: { kind: EntityKind; entities: EntityRow[]; figures: Map<number, EntityFigures>; onOpen(id: number): void }) {
  const { t } = useTranslation();
  return (
    <section className="rounded-lg border" data-testid="entity-list">
      <h3 className="border-b px-3 py-2 text-sm font-semibold">
        {t(`schedule.panels.${LIST_TITLE[kind]}` as never)} ({entities.length})
      </h3>
      <div className="max-h-64 overflow-y-auto text-xs" role="table">
        <div className="grid grid-cols-2 text-muted-foreground" role="row">
          <span className="px-3 text-left" role="columnheader">
            {t("common.code")}
          </span>
          <span className="px-3 text-right" role="columnheader">
            {t("common.hds")}
          </span>
        </div>
        {chunks(entities, LIST_CHUNK).map((chunk) => (
          // A school's hundreds of rows are laid out only as they scroll into view; they stay in
          // the page, for the browser's find and for assistive technology.
          <div key={chunk[0].id} role="rowgroup" style={{ contentVisibility: "auto", containIntrinsicSize: `auto ${chunk.length * LIST_ROW_PX}px` }}>
            {chunk.map((e) => (
              <div key={e.id} className="grid cursor-pointer grid-cols-2 hover:bg-accent" role="row" style={{ height: LIST_ROW_PX }} onClick={() => onOpen(e.id)}>
                <span className="truncate px-3 py-0.5" role="cell">
                  <button type="button" className="hover:underline">
                    {e.code}
                  </button>
                </span>
                <span className="px-3 py-0.5 text-right" role="cell">
                  {figures.get(e.id)?.weekly ?? 0}
                </span>
              </div>
            ))}
          </div>
        ))}
      </div>
    </section>
  );
}

export function UnplacedPanel({
  entities,
  figures,
  hasLessons,
  onOpen,
  onPick,
}: {
  entities: EntityRow[];
  figures: Map<number, EntityFigures>;
  hasLessons: boolean;
  onOpen(id: number): void;
  onPick(entityId: number, lesson: EditorLesson): void;
}) {
  const { t } = useTranslation();
  const missing = entities
    .map((e) => ({ e, lessons: (figures.get(e.id)?.lessons ?? []).filter((l) => l.placed < l.needed) }))
    .filter((x) => x.lessons.length > 0);
  return (
    <section className="rounded-lg border" data-testid="unplaced-panel">
      <h3 className="border-b px-3 py-2 text-sm font-semibold">
        {t("schedule.unplaced.title")} ({missing.length})
      </h3>
      <div className="max-h-72 space-y-2 overflow-y-auto p-2 text-xs">
        {missing.length === 0 && <p className="text-muted-foreground">{hasLessons ? t("schedule.unplaced.allPlaced") : t("schedule.unplaced.noLessons")}</p>}
        {missing.map(({ e, lessons }) => (
          <div key={e.id} style={{ contentVisibility: "auto", containIntrinsicSize: "auto 44px" }}>
            <button type="button" className="font-semibold hover:underline" data-track="schedule.unplaced.pick_item" onClick={() => onOpen(e.id)}>
              {e.code}
            </button>
            <div className="mt-0.5 flex flex-wrap gap-1">
              {lessons.map((l) => (
                <button
                  key={l.classSubjectId}
                  type="button"
                  data-testid="unplaced-chip"
                  data-track="schedule.unplaced.pick_lesson"
                  title={[t("schedule.unplaced.clickToPlace"), l.isGroup ? l.className : ""].filter(Boolean).join(" · ")}
                  className="rounded-full border px-2 py-0.5 hover:bg-accent"
                  onClick={() => onPick(e.id, l)}
                >
                  {l.subjectCode}
                  {l.groupName ? ` ${l.groupName}` : ""} ×{l.needed - l.placed}
                </button>
              ))}
            </div>
          </div>
        ))}
      </div>
    </section>
  );
}
