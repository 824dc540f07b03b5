// "/schedules/:id": the timetable editor's address. Until the editor is part of the
// program it shows the version's name over the not-ready notice; an unknown id shows the
// notice alone, never an error.
import { useParams } from "react-router";
import { PageHeader } from "@/app/PageHeader";
import { NotReady } from "@/components/NotReady";
import { useSchedules } from "@/lib/api/schedules";

export default function ScheduleDetailPage() {
  const { id } = useParams();
  const schedules = useSchedules();
  const row = schedules.data?.find((s) => String(s.id) === id);
  return (
    <div>
      {row && <PageHeader title={row.name} helpKey="scheduleDetail" />}
      <NotReady />
    </div>
  );
}
