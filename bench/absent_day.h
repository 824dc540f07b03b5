#pragma once
// The substitution day of the benchmarks on the large school: 20 teachers absent on
// Tuesday 2026-09-15, the 20 with the most lessons that day, and a duty roster of ten
// teachers a day.
namespace orv::bench {

inline constexpr const char* kDate = "2026-09-15";
inline constexpr const char* kToday = "2026-09-14";

inline constexpr const char* kAbsentDaySql =
    "INSERT INTO teacher_absences (teacher_id, teacher_label, start_date, end_date, reason)\n"
    "SELECT t.id, t.name, '2026-09-15', '2026-09-15', 'R' FROM teachers t\n"
    " JOIN teacher_class_subjects tcs ON tcs.teacher_id = t.id\n"
    " JOIN schedule_assignments sa ON sa.class_subject_id = tcs.class_subject_id AND sa.hour / 100 = 1\n"
    " GROUP BY t.id ORDER BY COUNT(*) DESC, t.id LIMIT 20;\n"
    "INSERT INTO duty_schedules (id, name, effective_from) VALUES (1, 'Nöbet', '2026-09-14');\n"
    "INSERT INTO duty_time_slots (duty_schedule_id, name) VALUES (1, 'Sabah'), (1, 'Öğlen');\n"
    "INSERT INTO duty_locations (name, code) VALUES ('Bahçe', 'BH'), ('Kantin', 'KN'), ('Koridor', 'KR'),"
    " ('Kapı', 'KP'), ('Salon', 'SL');\n"
    "INSERT INTO duty_assignments (duty_schedule_id, week, teacher_id, day, duty_location_id, time_slot_id)\n"
    "SELECT 1, 0, t.id, (t.id - 1) / 10 % 5, 1 + t.id % 5, 1 + t.id % 2 FROM teachers t WHERE t.id <= 50;";

}  // namespace orv::bench
