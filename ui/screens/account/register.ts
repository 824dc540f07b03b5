// The account's parts of the shell: the header's menu and the two dialogs.
import { shellParts } from "@/app/shellUi";
import { AccountMenu } from "./AccountMenu";
import { LoginDialog } from "./LoginDialog";
import { RegisterDialog } from "./RegisterDialog";

export function registerAccountParts(): void {
  shellParts.accountMenu = AccountMenu;
  shellParts.loginDialog = LoginDialog;
  shellParts.registerDialog = RegisterDialog;
}
