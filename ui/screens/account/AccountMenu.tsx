// The header's account entry: a sign-in button, or the signed-in account's avatar with
// its menu.
import { useTranslation } from "react-i18next";
import { Menu, MenuContent, MenuItem, MenuTrigger } from "@/components/ui/menu";
import { Button } from "@/components/ui/button";
import { useAccountUi } from "@/app/shellUi";
import { useBridgeStatus, useLogout } from "@/lib/api/account";
import { ACCOUNT_URL } from "@/lib/links";
import { openUrl } from "@/lib/native/opener";

export function AccountMenu() {
  const { t } = useTranslation();
  const status = useBridgeStatus();
  const logout = useLogout();
  const ui = useAccountUi();
  if (!status.data?.logged_in) {
    return (
      <Button size="sm" variant="outline" data-track="account.login_open" onClick={ui.openLogin}>
        {t("account.login")}
      </Button>
    );
  }
  const email = status.data.email ?? "";
  const initial = email.length > 0 ? email.charAt(0).toLocaleUpperCase() : "?";
  return (
    <Menu>
      <MenuTrigger asChild>
        <button
          type="button"
          data-track="account.menu"
          aria-label={t("account.menuLabel", { email })}
          className="flex size-8 items-center justify-center rounded-full bg-primary text-sm font-semibold text-primary-foreground"
        >
          {initial}
        </button>
      </MenuTrigger>
      <MenuContent>
        <div data-account-email className="px-2 py-1.5 text-xs text-muted-foreground">
          {email}
        </div>
        <div className="my-1 h-px bg-border" role="separator" />
        <MenuItem track="account.dash" onSelect={() => void openUrl(ACCOUNT_URL)}>
          {t("account.myAccount")}
        </MenuItem>
        <div className="my-1 h-px bg-border" role="separator" />
        <MenuItem track="account.logout" onSelect={() => logout.mutate()}>
          {t("account.logout")}
        </MenuItem>
      </MenuContent>
    </Menu>
  );
}
