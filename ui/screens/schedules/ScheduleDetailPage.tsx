// "/schedules/:id": the timetable editor's address. Until the editor's grid is part of the
// program it shows the version's name, its solve controls and the not-ready notice; an
// unknown id shows the notice alone, never an error.
import { useParams } from "react-router";
import { PageHeader } from "@/app/PageHeader";
import { NotReady } from "@/components/NotReady";
import { useSchedules } from "@/lib/api/schedules";
import { useSheetTotals } from "./solve/sheetTotals";
import { SolveGroup } from "./solve/SolveGroup";

function SolvePanel({ scheduleId }: { scheduleId: number }) {
  const totals = useSheetTotals(scheduleId);
  return (
    <div className="mb-6 max-w-sm">
      <SolveGroup scheduleId={scheduleId} totals={totals} />
    </div>
  );
}

export default function ScheduleDetailPage() {
  const { id } = useParams();
  const schedules = useSchedules();
  const row = schedules.data?.find((s) => String(s.id) === id);
  return (
    <div>
      {row && <PageHeader title={row.name} helpKey="scheduleDetail" />}
      {row && <SolvePanel scheduleId={row.id} />}
      <NotReady />
    </div>
  );
}
