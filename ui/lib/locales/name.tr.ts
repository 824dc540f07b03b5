// The program's name in Turkish with the case suffixes that its last vowel takes ("a", so
// "-ya", "-yı" and "-nın" after the closing vowel); every Turkish text that puts a suffix on
// the name takes it from here.
export const APP_NAME = "Brenu Orvanta";
export const appNameTo = `${APP_NAME}'ya`;
export const appNameObject = `${APP_NAME}'yı`;
export const appNameOf = `${APP_NAME}'nın`;
