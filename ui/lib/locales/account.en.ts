// English texts of the account menu, the sign-in and registration dialogs and the backup
// screen; merged into the English catalogue.
export const account = {
  login: "Sign in",
  loginTitle: "Sign in to your account",
  loginDesc: "Your web account keeps your backups in the cloud. Signing in is optional.",
  email: "E-mail",
  password: "Password",
  noAccount: "No account yet?",
  createFree: "Create a free account",
  myAccount: "My account",
  logout: "Sign out",
  menuLabel: "Account: {{email}}",
  register: {
    title: "Create a free account",
    desc: "With an account you can keep your backups in the cloud; the program works fully without one.",
    name: "Full name",
    institution: "Institution",
    phone: "Phone",
    email: "E-mail",
    password: "Password",
    passwordHint: "At least 8 characters",
    terms: "Terms of use",
    privacy: "Privacy policy",
    submit: "Create account",
    invalid: {
      name: "Enter your first and last name.",
      institution: "Enter the institution's name.",
      phone: "Enter your phone number.",
      email: "Enter a valid e-mail address.",
      password: "The password must have at least 8 characters.",
    },
    emailTaken: "You already have an account with this e-mail.",
    goLogin: "Sign in",
    closed: "New accounts cannot be opened right now. Please try again later.",
    rateLimited: "Too many sign-up attempts from this network in a short time. Please try again in a few minutes.",
    sendFailed: "The verification e-mail could not be sent. Please try again shortly.",
    verifyTitle: "Confirm your e-mail",
    sentTo: "We sent a verification link to your e-mail:",
    checkSpam: "If it does not arrive within a few minutes, look in your spam folder too.",
    afterVerify: "After clicking the link, press I have confirmed my e-mail.",
    resend: "Send the link again",
    resendIn: "Send the link again ({{seconds}})",
    resent: "The verification link was sent again.",
    resendRateLimited: "Too many links were requested in a short time. Please try again in a few minutes.",
    confirm: "I have confirmed my e-mail",
    notVerified:
      "Your e-mail does not seem to be confirmed yet. Check your inbox (and the spam folder) and click the link.",
  },
};

export const backupPage = {
  description: "Take backups and safely go back to an earlier one",
  createBackup: "Back up",
  backupName: "Backup name",
  namePlaceholder: "e.g. End of term",
  formNote: "A backup is kept with the name you give and the time it was taken. Going back to an older backup first backs up the current data automatically.",
  empty: "No backups yet.",
  restoreTitle: "Go back to a backup",
  restoreConfirm:
    "The backup \"{{name}}\" will replace all your current data. For safety the current data is backed up automatically first, then the program restarts.",
  restoring: "Restoring, the program is restarting…",
  auto: "Automatic",
  cloud: {
    title: "Cloud",
    location: "Location",
    locLocal: "This computer",
    locCloud: "Cloud",
    locBoth: "Both",
    loggedOutText:
      "Keep your backups in your account; the same account as the web version. Signing in is optional — without it everything works as it does today.",
    loginBtn: "Sign in",
    signedInAs: "Signed in as {{email}}.",
    deleteLocalMsg: "The backup \"{{name}}\" will be deleted from this computer.",
  },
};

export const toasts = {
  backupCreated: "Backup taken.",
  backupDeleted: "Backup deleted.",
};
