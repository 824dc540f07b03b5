// The one dialog frame: it opens on its first field, not on its close button, and Enter in
// a field runs its main action where the dialog has one.
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { Dialog } from "@/components/ui/dialog";

function Form({ onSubmit, first = <select aria-label="Öğretmen"><option>Ali</option></select> }: { onSubmit?: () => void; first?: React.ReactNode }) {
  return (
    <Dialog open onOpenChange={() => undefined} title="Devamsızlık ekle" closeLabel="Kapat" onSubmit={onSubmit} footer={<button type="button">Oluştur</button>}>
      {first}
      <input aria-label="Not" />
      <textarea aria-label="Açıklama" />
      <button type="button">Gün</button>
    </Dialog>
  );
}

describe("the dialog frame", () => {
  it.each([
    ["a select", <select key="s" aria-label="Öğretmen"><option>Ali</option></select>, "Öğretmen"],
    ["a text field", <input key="i" aria-label="Ad" />, "Ad"],
  ])("opens with the focus on its first field, %s", async (_name, first, label) => {
    render(<Form first={first} />);
    await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText(label)));
  });

  it("opens on its first button when it has no field", async () => {
    render(
      <Dialog open onOpenChange={() => undefined} title="Sil?" closeLabel="Kapat" footer={<button type="button">Sil</button>}>
        <p>Emin misiniz?</p>
      </Dialog>,
    );
    await waitFor(() => expect(document.activeElement?.textContent).toBe(""));
    expect(document.activeElement?.getAttribute("aria-label")).toBe("Kapat");
  });

  it.each([
    ["a text field", "Not", 1],
    ["a select", "Öğretmen", 1],
    ["a text area, where Enter breaks the line", "Açıklama", 0],
  ])("Enter in %s runs the main action %i time(s)", (_name, label, times) => {
    const onSubmit = vi.fn();
    render(<Form onSubmit={onSubmit} />);
    fireEvent.keyDown(screen.getByLabelText(label), { key: "Enter" });
    expect(onSubmit).toHaveBeenCalledTimes(times);
  });

  it("leaves Enter on a button to the button, and to a field that has used it", () => {
    const onSubmit = vi.fn();
    render(<Form onSubmit={onSubmit} />);
    fireEvent.keyDown(screen.getByRole("button", { name: "Gün" }), { key: "Enter" });
    const note = screen.getByLabelText("Not");
    note.addEventListener("keydown", (e) => e.preventDefault());
    fireEvent.keyDown(note, { key: "Enter" });
    fireEvent.keyDown(screen.getByLabelText("Öğretmen"), { key: "Enter", shiftKey: true });
    expect(onSubmit).not.toHaveBeenCalled();
  });
});
