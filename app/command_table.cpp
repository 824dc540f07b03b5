// The command table: one row per command, grouped by the module that owns its body.
// A row names the command, says whether it runs on the delivering thread (Sync), as a
// task on the workers (Async) or as a task on a thread of its own (Waiting: the solves,
// which wait on the engine), lists its parameters in order, and names its body:
//   req<T>("key")   a value that must be present      opt<T>("key")  absent or null: none
//   pool, control, st   managed states                 app            the application handle
//   on_progress         the call's progress channel ("onProgress")
#include "app/command_table.h"

#include <vector>

#include "app/app_update/commands.h"
#include "app/bridge/account_commands.h"
#include "app/bridge/cloud_backups.h"
#include "app/commands/backup.h"
#include "app/commands/new_year.h"
#include "app/dispatch/states.h"
#include "app/engine/engine_install.h"
#include "app/engine/engine_status.h"
#include "app/engine/engine_version.h"
#include "app/feedback/feedback_commands.h"
#include "app/shell/commands.h"
#include "app/solve/solve_commands.h"
#include "core/commands/grid/assignment_removal.h"
#include "app/web/signup_campaign.h"
#include "app/web/training_videos.h"
#include "app/web/whats_new.h"
#include "core/commands/master_data/class_hours.h"
#include "core/commands/master_data/classes.h"
#include "core/commands/lessons/class_divisions.h"
#include "core/commands/lessons/class_subjects.h"
#include "core/commands/master_data/classrooms.h"
#include "core/commands/duty/duty_assignments.h"
#include "core/commands/duty/duty_location_configs.h"
#include "core/commands/duty/duty_locations.h"
#include "core/commands/duty/duty_locks.h"
#include "core/commands/duty/duty_schedules.h"
#include "core/commands/duty/duty_settings.h"
#include "core/commands/duty/duty_time_slots.h"
#include "core/commands/calendar/calendar_days.h"
#include "core/commands/timesheet/puantaj_locks.h"
#include "core/commands/timesheet/puantaj_month.h"
#include "core/commands/substitution/substitution_day.h"
#include "core/commands/substitution/substitution_fill.h"
#include "core/commands/substitution/substitution_slots.h"
#include "core/commands/substitution/teacher_absences.h"
#include "core/commands/grid/grid_history.h"
#include "core/commands/master_data/institution.h"
#include "core/commands/lessons/lesson_copy.h"
#include "core/commands/lessons/lesson_groups.h"
#include "core/commands/lessons/lesson_links.h"
#include "core/commands/grid/lesson_placements.h"
#include "core/commands/lessons/lessons.h"
#include "core/commands/grid/schedule_assignments.h"
#include "core/commands/checks/schedule_audit.h"
#include "core/commands/versions/schedule_blocked_hours.h"
#include "core/commands/checks/schedule_flexibility.h"
#include "core/commands/versions/schedule_locks.h"
#include "core/commands/checks/schedule_precheck.h"
#include "core/commands/versions/schedule_settings.h"
#include "core/commands/grid/schedule_sheet.h"
#include "core/commands/grid/schedule_views.h"
#include "core/commands/versions/schedules.h"
#include "core/commands/grid/solve_output.h"
#include "core/commands/master_data/school_hours.h"
#include "core/commands/master_data/school_period_times.h"
#include "core/commands/master_data/subjects.h"
#include "core/commands/master_data/teachers.h"
#include "core/commands/versions/validity.h"

namespace orv {

using namespace dispatch;
using std::int64_t;
using std::string;
using std::vector;
using telemetry::ConsentState;

// The table is a function-local static, so its rows are built on the first call, once even if
// several threads make that call together, and later calls only hand out a view of the same rows.
// Rows stand by subject, not by name: restore_backup comes before bridge_login, so a lookup by
// name cannot count on sorted order. In params, the order of the entries matters as well as their
// keys: list_changelog puts app after cursor and limit, while most app commands put it first, so a
// row has to be changed together with the signature of its body.
std::span<const Command> command_table() {
  static const std::vector<Command> table = {
      // Local backups and restore.
      {"create_backup",          Async, params(app, pool, req<BackupInput>("input")), backup_commands::create_backup},
      {"delete_backup",          Async, params(app, req<string>("id")),          backup_commands::delete_backup},
      {"list_backups",           Async, params(app),                             backup_commands::list_backups},
      {"restore_backup",         Async, params(app, pool, req<string>("id")),    backup_commands::restore_backup},

      // The web account: registration, sign-in, sign-out and the status.
      {"bridge_login",           Async, params(app, st, req<string>("email"), req<string>("password")),
                                                                                 bridge::bridge_login},
      {"bridge_logout",          Async, params(app, st),                         bridge::bridge_logout},
      {"bridge_register",        Async, params(req<string>("email"), req<string>("password"), req<string>("name"),
                                               req<string>("institution"), req<string>("phone")),
                                                                                 bridge::bridge_register},
      {"bridge_resend_verification", Async, params(req<string>("email")),        bridge::bridge_resend_verification},
      {"bridge_status",          Async, params(app, st),                         bridge::bridge_status},

      // Cloud copies of the local backups, under the web account.
      {"bridge_delete_backup",   Async, params(app, st, req<string>("id")),      bridge::bridge_delete_backup},
      {"bridge_download_backup", Async, params(app, st, req<string>("id"), req<string>("name"), req<string>("createdAt")),
                                                                                 bridge::bridge_download_backup},
      {"bridge_list_backups",    Async, params(app, st),                         bridge::bridge_list_backups},
      {"bridge_upload_backup",   Async, params(app, st, req<string>("id")),      bridge::bridge_upload_backup},

      // Feedback tickets, under the web account.
      {"feedback_attachment",    Async, params(app, st, req<string>("ticketId"), req<string>("attachmentId")),
                                                                                 feedback::feedback_attachment},
      {"feedback_create",        Async, params(app, st, req<Json>("input")),     feedback::feedback_create},
      {"feedback_get",           Async, params(app, st, req<string>("id")),      feedback::feedback_get},
      {"feedback_list",          Async, params(app, st),                         feedback::feedback_list},
      {"feedback_mark_seen",     Async, params(app, st, req<string>("id")),      feedback::feedback_mark_seen},
      {"feedback_reply",         Async, params(app, st, req<string>("id"), req<string>("message")),
                                                                                 feedback::feedback_reply},

      // The solver engine: its version, its installation and the update check.
      {"check_engine_update",    Async, params(app),                             engine::check_engine_update},
      {"engine_status",          Async, params(app),                             engine::engine_status},
      {"engine_version",         Async, params(),                                engine::engine_version},
      {"install_engine",         Async, params(app, control, on_progress),       engine::install_engine},

      // The shell itself.
      {"get_consent",            Sync,  params(app),                             shell::get_consent},
      {"machine_info",           Sync,  params(),                                shell::machine_info},
      {"report_telemetry_event", Sync,  params(app, req<string>("eventType"), opt<string>("status"),
                                               opt<string>("errorCode"), opt<Json>("meta"), opt<string>("name"),
                                               opt<string>("context"), opt<int64_t>("durationMs")),
                                                                                 shell::report_telemetry_event},
      {"restart_app",            Sync,  params(app),                             shell::restart_app},
      {"set_consent",            Sync,  params(app, req<ConsentState>("state")), shell::set_consent},

      // Web services: the program's own updates, what's new, the training videos and the
      // sign-up campaign.
      {"check_app_update",       Async, params(app),                             app_update::check_app_update},
      {"install_app_update",     Async, params(app, on_progress),                app_update::install_app_update},
      {"get_roadmap",            Async, params(app),                             whats_new::get_roadmap},
      {"list_changelog",         Async, params(opt<string>("cursor"), opt<std::uint64_t>("limit"), app),
                                                                                 whats_new::list_changelog},
      {"list_training_videos",   Async, params(app),                             training_videos::list_training_videos},
      {"probe_youtube_video",    Async, params(req<string>("youtubeId")),        training_videos::probe_youtube_video},
      {"get_signup_campaign",    Async, params(),                                signup_campaign::get_signup_campaign},

      // Master data: teachers, classes and their hours, subjects, classrooms, the
      // institution, the school hours and the period times.
      {"list_teachers",           Async, params(pool),                                     teachers::list},
      {"get_teacher",             Async, params(pool, req<int64_t>("id")),                 teachers::get},
      {"create_teacher",          Async, params(pool, req<TeacherInput>("input")),         teachers::create},
      {"create_teachers_bulk",    Async, params(pool, req<vector<TeacherInput>>("inputs")), teachers::create_bulk},
      {"update_teacher",          Async, params(pool, req<int64_t>("id"), req<TeacherInput>("input")),
                                                                                           teachers::update},
      {"delete_teacher",          Async, params(pool, req<int64_t>("id")),                 teachers::remove},
      {"set_teacher_order",       Async, params(pool, req<vector<int64_t>>("ids")),        teachers::set_order},
      {"list_classes",            Async, params(pool),                                     classes::list},
      {"get_class",               Async, params(pool, req<int64_t>("id")),                 classes::get},
      {"create_class",            Async, params(pool, req<ClassInput>("input")),           classes::create},
      {"create_classes_bulk",     Async, params(pool, req<vector<ClassInput>>("inputs")),  classes::create_bulk},
      {"update_class",            Async, params(pool, req<int64_t>("id"), req<ClassInput>("input")),
                                                                                           classes::update},
      {"delete_class",            Async, params(pool, req<int64_t>("id")),                 classes::remove},
      {"set_class_order",         Async, params(pool, req<vector<int64_t>>("ids")),        classes::set_order},
      {"set_class_hours",         Async, params(pool, req<int64_t>("classId"), req<vector<int64_t>>("hours")),
                                                                                           class_hours::set},
      {"list_subjects",           Async, params(pool),                                     subjects::list},
      {"get_subject",             Async, params(pool, req<int64_t>("id")),                 subjects::get},
      {"create_subject",          Async, params(pool, req<SubjectInput>("input")),         subjects::create},
      {"create_subjects_bulk",    Async, params(pool, req<vector<SubjectInput>>("inputs")), subjects::create_bulk},
      {"update_subject",          Async, params(pool, req<int64_t>("id"), req<SubjectInput>("input")),
                                                                                           subjects::update},
      {"delete_subject",          Async, params(pool, req<int64_t>("id")),                 subjects::remove},
      {"set_subject_order",       Async, params(pool, req<vector<int64_t>>("ids")),        subjects::set_order},
      {"list_classrooms",         Async, params(pool),                                     classrooms::list},
      {"get_classroom",           Async, params(pool, req<int64_t>("id")),                 classrooms::get},
      {"create_classroom",        Async, params(pool, req<ClassroomInput>("input")),       classrooms::create},
      {"create_classrooms_bulk",  Async, params(pool, req<vector<ClassroomInput>>("inputs")),
                                                                                           classrooms::create_bulk},
      {"update_classroom",        Async, params(pool, req<int64_t>("id"), req<ClassroomInput>("input")),
                                                                                           classrooms::update},
      {"delete_classroom",        Async, params(pool, req<int64_t>("id")),                 classrooms::remove},
      {"set_classroom_order",     Async, params(pool, req<vector<int64_t>>("ids")),        classrooms::set_order},
      {"get_institution",         Async, params(pool),                                     institution::get},
      {"update_institution",      Async, params(pool, req<Institution>("input")),          institution::update},
      {"get_school_hours",        Async, params(pool),                                     school_hours::get},
      {"update_school_hours",     Async, params(pool, req<vector<int64_t>>("hours")),      school_hours::update},
      {"get_school_period_times", Async, params(pool),                                     school_period_times::fetch},
      {"set_school_period_times", Async, params(pool, req<vector<SchoolPeriodTime>>("times")),
                                                                                           school_period_times::set},

      // Lessons and class organisation: lessons, plain lesson rows, teacher and classroom
      // links, the copy of lessons, lesson groups, divisions, groups and parallel links.
      {"list_lessons",                  Async, params(pool, opt<int64_t>("classId")),          lessons::list},
      {"save_lesson",                   Async, params(pool, req<SaveLessonInput>("input")),    lessons::save},
      {"list_class_subjects",           Async, params(pool, opt<int64_t>("classId")),          class_subjects::list},
      {"create_class_subject",          Async, params(pool, req<ClassSubjectInput>("input")),  class_subjects::create},
      {"delete_class_subject",          Async, params(pool, req<int64_t>("id")),               class_subjects::remove},
      {"list_teacher_class_subjects",   Async, params(pool, opt<int64_t>("teacherId"), opt<int64_t>("classSubjectId")),
                                                                                               lesson_links::list_teacher},
      {"add_teacher_class_subject",     Async, params(pool, req<int64_t>("teacherId"), req<int64_t>("classSubjectId")),
                                                                                               lesson_links::add_teacher},
      {"set_teacher_class_subject",     Async, params(pool, req<int64_t>("teacherId"), req<int64_t>("classSubjectId")),
                                                                                               lesson_links::set_teacher},
      {"delete_teacher_class_subject",  Async, params(pool, req<int64_t>("id")),               lesson_links::delete_teacher},
      {"list_classroom_class_subjects", Async, params(pool, opt<int64_t>("classroomId"), opt<int64_t>("classSubjectId")),
                                                                                               lesson_links::list_classroom},
      {"add_classroom_class_subject",   Async, params(pool, req<int64_t>("classroomId"), req<int64_t>("classSubjectId")),
                                                                                               lesson_links::add_classroom},
      {"set_classroom_class_subject",   Async, params(pool, req<int64_t>("classroomId"), req<int64_t>("classSubjectId")),
                                                                                               lesson_links::set_classroom},
      {"delete_classroom_class_subject", Async, params(pool, req<int64_t>("id")),              lesson_links::delete_classroom},
      {"copy_class_subjects",           Async, params(pool, req<CopyClassSubjectsInput>("input")),
                                                                                               lesson_copy::copy_class_subjects},
      {"list_lesson_groups",            Async, params(pool),                                   lesson_groups::list},
      {"get_lesson_group",              Async, params(pool, req<int64_t>("id")),               lesson_groups::get},
      {"create_lesson_group",           Async, params(pool, req<LessonGroupInput>("input")),   lesson_groups::create},
      {"update_lesson_group",           Async, params(pool, req<int64_t>("id"), req<LessonGroupInput>("input")),
                                                                                               lesson_groups::update},
      {"delete_lesson_group",           Async, params(pool, req<int64_t>("id")),               lesson_groups::remove},
      {"list_class_divisions",          Async, params(pool, opt<int64_t>("classId")),          class_divisions::list},
      {"get_class_division",            Async, params(pool, req<int64_t>("id")),               class_divisions::get},
      {"create_class_division",         Async, params(pool, req<ClassDivisionInput>("input")), class_divisions::create},
      {"update_class_division",         Async, params(pool, req<int64_t>("id"), req<ClassDivisionInput>("input")),
                                                                                               class_divisions::update},
      {"delete_class_division",         Async, params(pool, req<int64_t>("id")),               class_divisions::remove},
      {"copy_division_to_classes",      Async, params(pool, req<CopyDivisionInput>("input")),
                                                                                               class_divisions::copy_division_to_classes},
      {"create_class_group",            Async, params(pool, req<ClassGroupInput>("input")),    class_divisions::create_group},
      {"update_class_group",            Async, params(pool, req<int64_t>("id"), req<ClassGroupInput>("input")),
                                                                                               class_divisions::update_group},
      {"delete_class_group",            Async, params(pool, req<int64_t>("id")),               class_divisions::remove_group},
      {"set_parallel_link",             Async, params(pool, req<ParallelLinkInput>("input")),  class_divisions::set_parallel_link},
      {"clear_parallel_link",           Async, params(pool, req<int64_t>("linkId")),           class_divisions::clear_parallel_link},
      // Timetable versions, their validity dates and history.
      {"list_schedules",          Async, params(pool),                                     schedules::list},
      {"get_schedule",            Async, params(pool, req<int64_t>("id")),                 schedules::get},
      {"create_schedule",         Async, params(pool, req<ScheduleInput>("input")),        schedules::create},
      {"update_schedule",         Async, params(pool, req<int64_t>("id"), req<ScheduleUpdateInput>("input")),
                                                                                           schedules::update},
      {"delete_schedule",         Async, params(pool, req<int64_t>("id")),                 schedules::remove},
      {"copy_schedule",           Async, params(pool, req<int64_t>("id"), req<CopyScheduleInput>("input")),
                                                                                           schedules::copy},
      {"get_in_force",            Async, params(pool, req<string>("date")),                validity::get_in_force},
      {"get_schedule_locks",      Async, params(pool, req<int64_t>("id")),                 validity::get_schedule_locks},
      {"get_duty_schedule_locks", Async, params(pool, req<int64_t>("id")),                 validity::get_duty_schedule_locks},

      // The rules of a version: settings, blocked hours and locked hours.
      {"get_schedule_global_config",    Async, params(pool, req<int64_t>("scheduleId")),
                                                                           schedule_settings::get_global_config},
      {"update_schedule_global_config", Async, params(pool, req<int64_t>("scheduleId"),
                                                      req<ScheduleGlobalConfigInput>("input")),
                                                                           schedule_settings::update_global_config},
      {"list_schedule_teacher_configs", Async, params(pool, req<int64_t>("scheduleId")),
                                                                           schedule_settings::list_teacher_configs},
      {"set_schedule_teacher_config",   Async, params(pool, req<int64_t>("scheduleId"), req<int64_t>("teacherId"),
                                                      req<ScheduleTeacherConfigInput>("input")),
                                                                           schedule_settings::set_teacher_config},
      {"delete_schedule_teacher_config", Async, params(pool, req<int64_t>("scheduleId"), req<int64_t>("teacherId")),
                                                                           schedule_settings::delete_teacher_config},
      {"list_schedule_subject_configs", Async, params(pool, req<int64_t>("scheduleId")),
                                                                           schedule_settings::list_subject_configs},
      {"set_schedule_subject_config",   Async, params(pool, req<int64_t>("scheduleId"), req<int64_t>("subjectId"),
                                                      req<ScheduleSubjectConfigInput>("input")),
                                                                           schedule_settings::set_subject_config},
      {"delete_schedule_subject_config", Async, params(pool, req<int64_t>("scheduleId"), req<int64_t>("subjectId")),
                                                                           schedule_settings::delete_subject_config},
      {"list_schedule_class_subject_configs", Async, params(pool, req<int64_t>("scheduleId")),
                                                                           schedule_settings::list_class_subject_configs},
      {"set_schedule_class_subject_config",   Async, params(pool, req<int64_t>("scheduleId"), req<int64_t>("classId"),
                                                            req<int64_t>("subjectId"), opt<int64_t>("groupId"),
                                                            req<ScheduleClassSubjectConfigInput>("input")),
                                                                           schedule_settings::set_class_subject_config},
      {"delete_schedule_class_subject_config", Async, params(pool, req<int64_t>("scheduleId"), req<int64_t>("classId"),
                                                             req<int64_t>("subjectId"), opt<int64_t>("groupId")),
                                                                           schedule_settings::delete_class_subject_config},
      {"list_schedule_blocked_hours",     Async, params(pool, req<int64_t>("scheduleId")),
                                                                           schedule_blocked_hours::list},
      {"bulk_set_schedule_blocked_hours", Async, params(pool, req<int64_t>("scheduleId"), opt<int64_t>("classId"),
                                                        opt<int64_t>("subjectId"), opt<int64_t>("teacherId"),
                                                        opt<int64_t>("groupId"), req<vector<int64_t>>("hours"),
                                                        opt<vector<int64_t>>("softHours")),
                                                                           schedule_blocked_hours::bulk_set},
      // Asked on every painted hour of the rules screen.
      {"get_schedule_flexibility",        Async, params(pool, req<int64_t>("scheduleId")),
                                                                           schedule_flexibility::get_schedule_flexibility},
      {"list_schedule_class_locks",       Async, params(pool, req<int64_t>("scheduleId")),
                                                                           schedule_locks::list_class_locks},
      {"list_schedule_teacher_locks",     Async, params(pool, req<int64_t>("scheduleId")),
                                                                           schedule_locks::list_teacher_locks},
      {"list_schedule_classroom_locks",   Async, params(pool, req<int64_t>("scheduleId")),
                                                                           schedule_locks::list_classroom_locks},
      {"bulk_set_schedule_class_locks",   Async, params(pool, req<int64_t>("scheduleId"), req<int64_t>("classId"),
                                                        req<vector<int64_t>>("hours")),
                                                                           schedule_locks::bulk_set_class_locks},
      {"bulk_set_schedule_teacher_locks", Async, params(pool, req<int64_t>("scheduleId"), req<int64_t>("teacherId"),
                                                        req<vector<int64_t>>("hours")),
                                                                           schedule_locks::bulk_set_teacher_locks},
      {"bulk_set_schedule_classroom_locks", Async, params(pool, req<int64_t>("scheduleId"),
                                                          req<int64_t>("classroomId"), req<vector<int64_t>>("hours")),
                                                                           schedule_locks::bulk_set_classroom_locks},

      // Grid editing: what stands against placing lessons at each school hour, placing
      // and removing them by hand, the plain list of placed hours, undo snapshots.
      {"get_lesson_placements",   Async, params(pool, req<int64_t>("scheduleId"),
                                                req<vector<int64_t>>("classSubjectIds")),  lesson_placements::get},
      {"create_schedule_assignment",   Async, params(pool, req<int64_t>("scheduleId"),
                                                     req<ScheduleAssignmentInput>("input")), schedule_assignments::create},
      {"replace_schedule_assignments", Async, params(pool, req<int64_t>("scheduleId"),
                                                     req<vector<ScheduleAssignmentInput>>("items")),
                                                                           schedule_assignments::replace},
      {"list_schedule_assignments",    Async, params(pool, req<int64_t>("scheduleId")), schedule_assignments::list},
      {"delete_schedule_assignment",   Async, params(pool, req<int64_t>("id")),         assignment_removal::remove_one},
      {"delete_schedule_assignments",  Async, params(pool, req<vector<int64_t>>("ids")), assignment_removal::remove_many},
      {"clear_off_hours_pins",         Async, params(pool, req<int64_t>("scheduleId"),
                                                     req<vector<ScheduleAssignmentInput>>("items")),
                                                                           assignment_removal::clear_off_hours_pins},
      {"get_schedule_grid_snapshot",   Async, params(pool, req<int64_t>("scheduleId")), grid_history::get_snapshot},
      {"restore_schedule_grid",        Async, params(pool, req<int64_t>("scheduleId"), req<GridSnapshot>("snapshot")),
                                                                           grid_history::restore},

      // Grid views: one class, teacher or classroom, every entity of a kind, print pages.
      {"get_schedule_view_for_class",     Async, params(pool, req<int64_t>("scheduleId"), req<int64_t>("classId")),
                                                                           schedule_views::get_for_class},
      {"get_schedule_view_for_teacher",   Async, params(pool, req<int64_t>("scheduleId"), req<int64_t>("teacherId")),
                                                                           schedule_views::get_for_teacher},
      {"get_schedule_view_for_classroom", Async, params(pool, req<int64_t>("scheduleId"), req<int64_t>("classroomId")),
                                                                           schedule_views::get_for_classroom},
      {"get_schedule_sheet",              Async, params(pool, req<int64_t>("scheduleId"), req<string>("entityType")),
                                                                           schedule_sheet::get_sheet},
      {"get_schedule_print_data",         Async, params(pool, req<int64_t>("scheduleId"), req<string>("entityType")),
                                                                           schedule_sheet::get_print_data},

      // Solve runs: the timetable solve, its previews, the duty roster solve, storing a
      // previewed result, cancel.
      {"solve_schedule",          Waiting, params(app, pool, control, req<int64_t>("scheduleId"),
                                                  opt<SolveScopeArg>("scope"), opt<std::uint64_t>("timeLimitSeconds")),
                                                                                           solve::solve_schedule},
      {"solve_schedule_partial",  Waiting, params(app, pool, control, req<int64_t>("scheduleId"),
                                                  opt<SolveScopeArg>("scope")),            solve::solve_schedule_partial},
      {"solve_schedule_compact",  Waiting, params(app, pool, control, req<int64_t>("scheduleId")),
                                                                                           solve::solve_schedule_compact},
      {"solve_duty_schedule",     Waiting, params(app, pool, control, req<int64_t>("dutyScheduleId"),
                                                  req<int64_t>("lessonScheduleId")),       solve::solve_duty_schedule},
      {"apply_solve_output",      Async, params(pool, req<int64_t>("scheduleId"),
                                                req<vector<ScheduledLessonOutput>>("lessons"), opt<bool>("keepStatus")),
                                                                                           solve_output::apply_solve_output},
      {"precheck_schedule",       Async, params(pool, req<int64_t>("scheduleId"), opt<SolveScopeArg>("scope")),
                                                                                           schedule_precheck::precheck_schedule},
      // Sync: a cancel gets through at once, however busy the workers are.
      {"cancel_solve",            Sync,  params(control),                                  solve::cancel_solve},

      // The audit of a placed timetable: the whole report, or only its soft-blocked hours.
      {"audit_schedule",          Async, params(pool, req<int64_t>("scheduleId")),       schedule_audit::audit_schedule},
      {"get_soft_hours_used",     Async, params(pool, req<int64_t>("scheduleId")),
                                                                                           schedule_audit::get_soft_hours_used},

      // Duty rosters: the locations and their capacity per roster, the rosters with their
      // dates, cycle and rules, their time slots, cells and locked teacher-days.
      {"list_duty_locations",        Async, params(pool),                                  duty_locations::list},
      {"get_duty_location",          Async, params(pool, req<int64_t>("id")),              duty_locations::get},
      {"create_duty_location",       Async, params(pool, req<DutyLocationInput>("input")), duty_locations::create},
      {"create_duty_locations_bulk", Async, params(pool, req<vector<DutyLocationInput>>("inputs")),
                                                                                           duty_locations::create_bulk},
      {"update_duty_location",       Async, params(pool, req<int64_t>("id"), req<DutyLocationInput>("input")),
                                                                                           duty_locations::update},
      {"delete_duty_location",       Async, params(pool, req<int64_t>("id")),              duty_locations::remove},
      {"set_duty_location_order",    Async, params(pool, req<vector<int64_t>>("ids")),     duty_locations::set_order},
      {"set_duty_location_config",   Async, params(pool, req<int64_t>("dutyScheduleId"), req<int64_t>("dutyLocationId"),
                                                   req<int64_t>("requiredCount")),         duty_location_configs::set},
      {"list_duty_location_configs", Async, params(pool, req<int64_t>("dutyScheduleId")),  duty_location_configs::list},
      {"list_duty_schedules",        Async, params(pool),                                  duty_schedules::list},
      {"get_duty_schedule",          Async, params(pool, req<int64_t>("id")),              duty_schedules::get},
      {"create_duty_schedule",       Async, params(pool, req<DutyScheduleInput>("input")), duty_schedules::create},
      {"update_duty_schedule",       Async, params(pool, req<int64_t>("id"), req<DutyScheduleUpdateInput>("input")),
                                                                                           duty_schedules::update},
      {"delete_duty_schedule",       Async, params(pool, req<int64_t>("id")),              duty_schedules::remove},
      {"get_duty_cycle",             Async, params(pool, req<int64_t>("dutyScheduleId")),  duty_settings::get_cycle},
      {"set_duty_cycle",             Async, params(pool, req<int64_t>("dutyScheduleId"), req<DutyCycle>("cycle")),
                                                                                           duty_settings::set_cycle},
      {"get_duty_rules",             Async, params(pool, req<int64_t>("dutyScheduleId")),  duty_settings::get_rules},
      {"set_duty_rules",             Async, params(pool, req<int64_t>("dutyScheduleId"), req<DutyRules>("rules")),
                                                                                           duty_settings::set_rules},
      {"list_duty_time_slots",       Async, params(pool, req<int64_t>("dutyScheduleId")),  duty_time_slots::list},
      {"create_duty_time_slot",      Async, params(pool, req<int64_t>("dutyScheduleId"), req<string>("name")),
                                                                                           duty_time_slots::create},
      {"update_duty_time_slot",      Async, params(pool, req<int64_t>("id"), req<string>("name")),
                                                                                           duty_time_slots::update},
      {"delete_duty_time_slot",      Async, params(pool, req<int64_t>("id")),              duty_time_slots::remove},
      {"list_duty_assignments",      Async, params(pool, req<int64_t>("dutyScheduleId")),  duty_assignments::list},
      {"set_duty_assignment",        Async, params(pool, req<int64_t>("dutyScheduleId"),
                                                   req<DutyAssignmentInput>("input")),     duty_assignments::set},
      {"delete_duty_assignment",     Async, params(pool, req<int64_t>("id")),              duty_assignments::remove},
      {"list_duty_locks",            Async, params(pool, req<int64_t>("dutyScheduleId")),  duty_locks::list},
      {"set_duty_lock",              Async, params(pool, req<int64_t>("dutyScheduleId"), req<int64_t>("teacherId"),
                                                   req<int64_t>("day"), req<bool>("locked"), opt<int64_t>("week")),
                                                                                           duty_locks::set},

      // Teacher absences, the substitution day, its slots and the filling of a day.
      {"create_teacher_absence",         Async, params(pool, req<TeacherAbsenceInput>("input"), opt<string>("today"),
                                                       opt<int64_t>("currentPeriod"), opt<vector<int64_t>>("gaveSlotIds")),
                                                                                  teacher_absences::create},
      {"update_teacher_absence",         Async, params(pool, req<int64_t>("id"), req<TeacherAbsenceInput>("input"),
                                                       opt<string>("today"), opt<int64_t>("currentPeriod"),
                                                       opt<vector<int64_t>>("gaveSlotIds")),
                                                                                  teacher_absences::update},
      {"delete_teacher_absence",         Async, params(pool, req<int64_t>("id")), teacher_absences::remove},
      {"list_teacher_absences",          Async, params(pool, opt<string>("from"), opt<string>("to")),
                                                                                  teacher_absences::list},
      {"count_substitutions_of_absence", Async, params(pool, req<int64_t>("id")),
                                                                                  teacher_absences::count_substitutions},
      {"count_clashing_choices",         Async, params(pool, req<int64_t>("id"), opt<TeacherAbsenceInput>("input"),
                                                       opt<string>("today"), opt<int64_t>("currentPeriod"),
                                                       opt<vector<int64_t>>("gaveSlotIds")),
                                                                                  teacher_absences::count_clashing_choices},
      {"get_substitution_day",           Async, params(pool, req<string>("date"), req<string>("today")),
                                                                                  substitution_day::get},
      {"set_substitution",               Async, params(pool, req<SetSubstitutionInput>("input")),
                                                                                  substitution_slots::set_substitution},
      {"clear_substitution",             Async, params(pool, req<int64_t>("id")),
                                                                                  substitution_slots::clear_substitution},
      {"list_substitutions",             Async, params(pool, req<string>("from"), req<string>("to")),
                                                                                  substitution_slots::list_substitutions},
      {"fill_substitution_day",          Async, params(pool, req<string>("date"), req<string>("today"),
                                                       opt<int64_t>("currentPeriod")),
                                                                                  substitution_fill::fill_substitution_day},

      // The school calendar.
      {"list_calendar_days",     Async, params(pool, opt<string>("from"), opt<string>("to")), calendar_days::list},
      {"add_calendar_days",      Async, params(pool, req<CalendarRangeInput>("input")),       calendar_days::add},
      {"delete_calendar_days",   Async, params(pool, req<string>("from"), req<string>("to")), calendar_days::remove},
      {"add_official_holidays",  Async, params(pool, req<int64_t>("year")),    calendar_days::add_official_holidays},

      // The monthly timesheet, its locked months and the new school year.
      {"get_puantaj_month",      Async, params(pool, req<string>("month"), req<string>("today")), puantaj_month::get},
      {"lock_puantaj_month",     Async, params(pool, req<string>("month"), req<string>("today")), puantaj_locks::lock},
      {"unlock_puantaj_month",   Async, params(pool, req<string>("month")),                       puantaj_locks::unlock},
      {"list_puantaj_locks",     Async, params(pool),                                             puantaj_locks::list},
      {"get_new_year_summary",   Async, params(pool),                                             new_year::summary},
      {"reset_for_new_year",     Async, params(app, pool, req<NewYearOptions>("options")),
                                                                            new_year_commands::reset_for_new_year},
  };
  // The vector converts to a span, which holds only a pointer and a length and owns nothing. That
  // is sound here because the vector is static and const: it outlives this call and never
  // reallocates, so every caller's span points at the same rows until static objects are destroyed
  // at program exit. Without static, the span would dangle as soon as the function returned.
  return table;
}

}  // namespace orv
