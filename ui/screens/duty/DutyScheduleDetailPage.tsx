// "/duty-schedules/:id": the roster editor of the roster named in the address.
import { useParams } from "react-router";
import { DutyEditor } from "./DutyEditor";

export default function DutyScheduleDetailPage() {
  const { id } = useParams();
  const rosterId = Number(id);
  return <DutyEditor key={rosterId} rosterId={rosterId} />;
}
