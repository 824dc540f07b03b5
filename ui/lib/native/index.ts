// The native-facing modules, each loaded the first time it is needed and kept after.
export const loadAppModule = () => import("./app");
export const loadDialogModule = () => import("./dialog");
export const loadFsModule = () => import("./fs");
export const loadWindowModule = () => import("./window");
export const loadOpenerModule = () => import("./opener");
