// Today's local date, read again every minute so that a screen left open past midnight
// moves on with the clock.
import { useEffect, useState } from "react";
import { todayIso } from "./text";

const CLOCK_MS = 60_000;

export function useToday(): string {
  const [today, setToday] = useState(() => todayIso());
  useEffect(() => {
    const id = setInterval(() => setToday(todayIso()), CLOCK_MS);
    return () => clearInterval(id);
  }, []);
  return today;
}
