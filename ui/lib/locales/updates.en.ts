// English texts of the update cards, what's new, help and the training videos, the home
// and settings screens, the usage-data card and the low-core warning.
import { pages } from "./help.en";
export const gates = {
  installing: "Installing…",
  downloading: "Downloading…",
  downloadingPct: "Downloading… {{pct}}% ({{downloaded}}/{{total}} MB)",
  starting: "Starting…",
  tryAgain: "Try again",
  seeWhatsNew: "See what's new",
  appUpdate: {
    title: "An application update is available",
    newVersion: "New version:",
    note: "The update will be downloaded and installed, and the application will restart.",
    update: "Update",
    installingRestart: "Installing, restarting…",
    managed:
      "The application was installed by the system's package manager; its folder cannot be written. Update it with your package manager (for example: sudo apt update && sudo apt upgrade).",
  },
  engine: {
    title: "Required resources are missing",
    note: "The placement engine (about 25 MB) must be downloaded before timetables can be solved.",
    download: "Download",
  },
  engineUpdate: {
    title: "An engine update is available",
    newVersion: "New engine version:",
    current: "(current v{{version}}).",
    update: "Update",
    updated: "Engine updated.",
  },
};

export const toasts = {
  engineDownloaded: "The required resources were downloaded; timetables can now be solved.",
};

export const whatsNew = {
  unseenDot: "New release notes",
  title: "What's new",
  description: "New features and fixes in Brenu Orvanta",
  sections: {
    in_progress: "In progress",
    planned: "Planned",
    known_bug: "Known bugs",
  },
  releaseNotes: "Release notes",
  loadError: "What's new could not be loaded.",
  retry: "Try again",
  empty: "No release notes yet.",
  kind: { app: "Application", engine: "Engine" },
  installed: "Installed",
  new: "New",
  showMore: "Show more",
  showLess: "Show less",
  loadingMore: "Loading older releases…",
};

export const help = {
  button: "Help",
  slideOf: "Slide {{n}}",
  prev: "Back",
  next: "Next",
  watchVideo: "Training video",
  video: {
    unreachable: "YouTube cannot be reached. Check your internet connection or any access block.",
    offline: "An internet connection is needed to watch the video.",
    retry: "Try again",
    openInYoutube: "Open in YouTube",
  },
  pages,
};

export const settings = {
  title: "Settings",
  description: "Appearance, language, versions and updates",
  descriptionWeb: "Appearance, language and account settings",
  versions: {
    title: "Versions",
    description: "The versions of the application and of the placement engine",
    app: "Application",
    engine: "Engine",
    updateAvailable: "Update available",
    engineNotRunnable: "could not be run",
    engineNotInstalled: "not installed",
    checkUpdates: "Check for updates",
  },
  theme: {
    title: "Theme",
    description: "How the application looks",
    light: "Light",
    dark: "Dark",
    system: "System",
  },
  language: {
    title: "Language",
    description: "The interface language",
  },
  usageData: {
    title: "Improve the placement engine",
    description:
      "By sharing usage data with us you can help us make the placement engine better. We take no private information; we only collect the engine's working metrics anonymously. The data stays with us and is shared with no one.",
    on: "On",
    off: "Off",
  },
};

export const telemetryConsent = {
  title: "Improve the placement engine",
  body: settings.usageData.description,
  privacyLink: "Privacy notice",
  accept: "Accept",
  decline: "Decline",
};

export const home = {
  overview: "Overview",
  appInfo: "Application",
  links: {
    title: "Links",
    copyright: "Brenu Orvanta · school timetable management · Brenu Software",
    website: "Website",
    privacy: "Privacy",
    terms: "Terms of use",
    contact: "Contact",
    opensBrowser: "Opens in the browser",
    opensEmail: "Opens in the mail program",
  },
  setup: {
    badge: "Setup",
    progress: "{{done}}/{{total}}",
    badgeAria: "Setup guide: {{done}}/{{total}} steps done",
    title: "Let's introduce your school",
    subtitle: "Complete these steps before solving the timetable.",
    hint: "You can import teachers, subjects and classes from Excel at once — the Excel menu at the top of the page › Import.",
    steps: {
      hours: { title: "School hours", desc: "Enter the days and hours of the week on which lessons are held." },
      subjects: { title: "Subjects", desc: "Add the subjects taught." },
      classes: { title: "Classes", desc: "Add the classes." },
      teachers: { title: "Teachers", desc: "Add the teachers." },
      classSubjects: { title: "Lessons of the classes", desc: "Give every class its subjects and weekly hours." },
      teacherLinks: { title: "Teachers of the lessons", desc: "Give every lesson a teacher." },
      solve: { title: "Solve the timetable", desc: "Create the timetable and solve it." },
    },
  },
};
