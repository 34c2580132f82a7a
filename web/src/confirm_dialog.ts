// confirm_dialog.ts -- asking the player yes or no in the page, with a dialog the keyboard reaches
//
// A modal <dialog> of the page rather than the browser's confirm(): it
// names its two choices, keeps the focus while open, and Escape is "no", as
// is Enter at first.

export function confirmInPage(dialog: HTMLDialogElement, question: string, yes: string, no: string): Promise<boolean> {
  dialog.querySelector(".question")!.textContent = question;
  dialog.querySelector<HTMLButtonElement>("button[value=yes]")!.textContent = yes;
  const noButton = dialog.querySelector<HTMLButtonElement>("button[value=no]")!;
  noButton.textContent = no;
  dialog.returnValue = "no";
  return new Promise((resolve) => {
    dialog.addEventListener("close", () => resolve(dialog.returnValue === "yes"), { once: true });
    dialog.showModal();
    // The choice that changes nothing is the one Enter takes.
    noButton.focus();
  });
}
