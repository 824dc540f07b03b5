// The help pages of the screens in English, key for key as the Turkish ones.

function slide(title: string, ...paragraphs: string[]) {
  return { title, paragraphs };
}

export const pages = {
  home: {
    title: "Home",
    slides: [
      slide("Welcome", "The home page shows your school's records and the application's state at a glance."),
      slide(
        "Setup guide",
        "The Setup badge in the top bar shows the steps left to introduce your school.",
        "Each step takes you to its page.",
      ),
    ],
  },
  settings: {
    title: "Settings",
    slides: [
      slide(
        "Settings",
        "Change the theme, the language and the usage-data choice here.",
        "The Versions card checks for updates.",
      ),
    ],
  },
  settingsWeb: {
    title: "Settings (web)",
    slides: [
      slide(
        "What is this page for?",
        "The settings of the web version: the appearance (light, dark or as the system), the interface language and your account.",
        "The choices are kept in this browser; in another browser you choose them again.",
      ),
      slide(
        "Account and backups",
        "In the web version your data lives in your account; backups are kept in the cloud and no local backup is taken.",
        "Signing out closes the session left open in this browser; save any unsaved change first.",
      ),
      slide(
        "Watch out",
        "Settings that belong to the desktop application (the solver engine, application updates, the new-school-year clean-up) do not show in the web version.",
        "Use the desktop application to solve timetables and to receive updates.",
      ),
    ],
  },
  institution: {
    title: "Institution",
    slides: [
      slide(
        "What this page is for",
        "Enter your school's name and the name and title of the official who signs the timetables, once.",
        "They appear in the heading and the signature line of the printed timetables.",
      ),
      slide(
        "Saving",
        "Fill in the fields and press Save, or press Enter in a field. After saving, the cursor goes back to the first field.",
        "If you leave the page without saving, you are asked what to do with the changes.",
      ),
    ],
  },
  schoolHours: {
    title: "School hours",
    slides: [
      slide(
        "The week's lesson hours",
        "In the Active Hours table you mark, for each day, the periods in which the school teaches; green cells are teaching hours. Drag to select many cells at once.",
        "The classes' weeks are chosen from these hours.",
      ),
      slide(
        "Bell times",
        "In the Period Times section enter each period's start and end as HH:MM (for example 08:30). They appear on the printed timetables.",
      ),
      slide(
        "Watch out",
        "Lessons placed at an hour you close no longer count in the timetable; you may have to solve it again. If you leave without saving, you are asked what to do with the changes.",
      ),
    ],
  },
  subjects: {
    title: "Subjects",
    slides: [
      slide(
        "The subjects taught",
        "For each subject your school teaches enter a name, a short code and its weekly hours. The code shows in the timetable's cells; keep it short and unique.",
      ),
      slide(
        "A quick start",
        "Pick from the list of common subjects, or import from Excel through the Excel menu, to add many subjects at once.",
        "A subject's pattern (for example 2+2) says how its weekly hours are split over the days; it must add up to the weekly hours.",
      ),
      slide(
        "Watch out",
        "A subject's weekly hours hold in every class that takes it unless that class's lesson says otherwise. Deleting a subject deletes its lessons in the classes too.",
      ),
    ],
  },
  classes: {
    title: "Classes",
    slides: [
      slide(
        "Classes",
        "Add each class by name and choose the school hours of its week. The class's weekly hours come from that choice.",
      ),
      slide(
        "Groups",
        "For lessons a class takes split up, such as languages or electives, define a division (for example Language: G1, G2). The groups of one division may have different lessons at the same hour.",
        "The groups' hours count once in the class's week: the division takes as many hours as its heaviest group.",
      ),
      slide(
        "Watch out",
        "Deleting a class deletes its lessons and their placements in the timetables; before it goes you are shown what goes with it, with counts.",
      ),
    ],
  },
  teachers: {
    title: "Teachers",
    slides: [
      slide(
        "Teachers",
        "Add each teacher with a name and a short code. The code shows in the timetable's cells and in the overview list.",
        "Homeroom class, club and branch are optional.",
      ),
      slide(
        "Next step",
        "You assign teachers to lessons on the Lesson planning page. A teacher's blocked hours go into the timetable's rules.",
      ),
      slide("With Excel", "Import a long list through the Excel menu; each skipped row is shown with its reason."),
    ],
  },
  classrooms: {
    title: "Classrooms",
    slides: [
      slide(
        "Classrooms",
        "Add the special rooms where lessons take place, such as a laboratory or a gym, with a name and a code.",
        "Lessons linked to a classroom never meet in it at the same hour.",
      ),
      slide(
        "When you need one",
        "Define classrooms only for shared rooms. A class's own room need not be entered.",
      ),
    ],
  },
  dutyLocations: {
    title: "Duty Locations",
    slides: [
      slide(
        "Duty locations",
        "Add the places where teachers keep watch (the yard, a corridor, the canteen) with a name and a short name. Duty rosters are built from this list.",
        "Set the order in which the places appear on the rosters with the order button; export the list to Excel or import it from a spreadsheet.",
      ),
      slide(
        "Watch out",
        "Deleting a duty location also deletes every duty at it on the rosters that use it. How many teachers watch each place is set in a roster's settings.",
      ),
    ],
  },
  backup: {
    title: "Backups",
    slides: [
      slide(
        "Backups",
        "This page backs up all of the school's data as one file. Give a backup a name and create it; the list shows the newest first.",
        "The program takes a backup by itself before a restore and before a new school year.",
      ),
      slide(
        "Restoring",
        "A restored backup takes the place of today's data and the program starts again. If in doubt, back up today's data first.",
      ),
    ],
  },
  lessonPlanning: {
    title: "Lesson planning",
    slides: [
      slide(
        "Lesson planning",
        "This page keeps which class takes which subject for how many hours, and which teacher gives it in which classroom. The timetable is solved from this list.",
      ),
      slide(
        "Steps",
        "Add a class's lessons on one screen with “Fill a class”, then assign each lesson its teacher.",
        "With a class chosen, the summary line shows the class's weekly hours and the hours assigned and left.",
      ),
      slide(
        "Readiness check",
        "The readiness card shows what is missing before you solve: lessons without a teacher, classes and teachers over or under their week. Each warning leads to its lessons.",
        "When one teacher teaches two groups of a division, those lessons cannot share an hour and follow one another in the class's week.",
      ),
    ],
  },
  schedules: {
    title: "Timetables",
    slides: [
      slide(
        "Timetable versions",
        "Each timetable is a version: create a new one, or copy an existing one and change it for a new term.",
      ),
      slide(
        "Validity",
        "A timetable's first and last day set when it is in force; the summary at the foot of the sidebar shows today's.",
        "Two timetables whose dates overlap cannot be in force on the same day.",
      ),
      slide("Opening one", "Open a timetable to place its lessons, solve it and print it in the editor."),
    ],
  },
  scheduleDetail: {
    title: "Timetable editor",
    slides: [
      slide(
        "Solving",
        "Solve first runs a pre-check; when it finds nothing, the placement engine places every lesson. Change the time limit in the solver settings.",
        "When the pre-check finds an obstacle the solve does not start; the obstacles are worded and, if you like, the lessons that fit are placed.",
      ),
      slide(
        "Placing by hand",
        "Choose a teacher, class or classroom and press one of the lessons below the grid: the lesson is armed. Green hours are free, amber hours break a rule; press one to place the lesson there. Escape disarms it.",
        "Press a cell to open its panel: lock the hour or remove the lesson from there. The solver keeps locked hours.",
      ),
      slide(
        "Undo and review",
        "Every change is undone with Ctrl+Z and redone with Ctrl+Y.",
        "The audit report shows the teachers' free hours and the placements that break a rule; press a finding to select its hours.",
      ),
    ],
  },
  whatsNew: {
    title: "What's new",
    slides: [
      slide(
        "Roadmap",
        "The cards at the top show the work in progress, what is planned and the known bugs.",
        "If you have a request or have met a bug, write to us with the Requests & Bugs button.",
      ),
      slide(
        "Release notes",
        "Each release's note tells what changed in the application and in the engine; the installed release is marked Installed, a newer one New.",
        "Scrolling down loads the notes of older releases.",
      ),
    ],
  },
  print: {
    title: "Printing",
    slides: [
      slide(
        "Document kinds",
        "The hand timetable prints a page for each teacher, class or classroom; the overview list prints all of them in one table.",
      ),
      slide(
        "Settings and PDF",
        "Choose on the left whom to print and how the page looks; the preview follows at once. Save it as a PDF and print.",
        "In the template editor the heading and footer can hold variables such as the institution's name, the signature and the date.",
      ),
    ],
  },
};
