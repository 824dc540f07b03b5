// "/schedules/:id": the timetable editor of the version named in the address.
import { useParams } from "react-router";
import { ScheduleEditor } from "./editor/ScheduleEditor";

export default function ScheduleDetailPage() {
  const { id } = useParams();
  const scheduleId = Number(id);
  return <ScheduleEditor key={scheduleId} scheduleId={scheduleId} />;
}
