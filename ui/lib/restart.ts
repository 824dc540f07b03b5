// The program's restart as a page sees it. In the window, restart_app never answers: the
// window goes and the new run opens its own. Served to a browser, restart_app answers and
// the program starts again on the same address with the same token, so the page waits until
// the new run answers and then loads itself anew, on what the new run serves.
import { invoke } from "./bridge";

const RETRY_MS = 250;

// Waits until a command is answered again; a refused or cut connection means the new run
// has not taken over yet. The old run answers nothing after restart_app.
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

export async function restartProgram(): Promise<void> {
  await invoke("restart_app");
  await programAnswers();
  window.location.reload();
}
