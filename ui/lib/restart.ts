// The program's restart as a page sees it. In the window, restart_app never answers: the
// window goes and the new run opens its own. Served to a browser, restart_app answers and
// the program starts again on the same address with the same token, so the page waits until
// the new run answers and then loads itself anew, on what the new run serves. An installed
// update ends the same way: install_app_update answers a browser once the restart is under
// way.
import { invoke } from "./bridge";

const RETRY_MS = 250;

// Waits until a command is answered again; a refused or cut connection means the new run
// has not taken over yet. The old run answers nothing once its restart has begun.
async function programAnswers(): Promise<void> {
  for (;;) {
    try {
      await invoke("machine_info");
      return;
    } catch {
      await new Promise((r) => setTimeout(r, RETRY_MS));
    }
  }
}

// For a page whose command has set off the restart: it stays as it is (a button still
// busy) until the new run answers, then loads anew and does not go on.
export async function reloadOnNewRun(): Promise<never> {
  await programAnswers();
  window.location.reload();
  return new Promise<never>(() => {});
}

export async function restartProgram(): Promise<never> {
  await invoke("restart_app");
  return reloadOnNewRun();
}
