// The web account: its status, sign-in and sign-out, registration and the verification
// mail again.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { call, errorText } from "../command";
import { QueryKeys } from "../queryKeys";
import { send } from "../telemetry";

export interface BridgeStatus {
  logged_in: boolean;
  email: string | null;
}

export interface RegisterForm {
  name: string;
  institution: string;
  phone: string;
  email: string;
  password: string;
}

export interface RegisterResult {
  status: string;
  email: string;
}

export function useBridgeStatus() {
  return useQuery({
    queryKey: QueryKeys.bridge,
    queryFn: () => call<BridgeStatus>("bridge_status"),
    staleTime: 60_000,
  });
}

export function useSignedIn(): boolean {
  return useBridgeStatus().data?.logged_in === true;
}

// `quiet`: the caller shows the failure itself (the registration dialog).
export function useLogin({ quiet = false }: { quiet?: boolean } = {}) {
  const qc = useQueryClient();
  return useMutation({
    mutationKey: ["bridge_login"],
    mutationFn: (args: { email: string; password: string }) => call<BridgeStatus>("bridge_login", args),
    onSuccess: (status) => {
      qc.setQueryData(QueryKeys.bridge, status);
      void qc.invalidateQueries({ queryKey: QueryKeys.cloudBackups });
      send("backup", { name: "bridge_login", status: "ok" });
    },
    onError: (error) => {
      if (!quiet) toast.error(errorText(error));
    },
  });
}

export function useLogout() {
  const qc = useQueryClient();
  return useMutation({
    mutationKey: ["bridge_logout"],
    mutationFn: () => call<BridgeStatus>("bridge_logout"),
    onSuccess: (status) => {
      qc.setQueryData(QueryKeys.bridge, status);
      qc.removeQueries({ queryKey: QueryKeys.cloudBackups });
      qc.removeQueries({ queryKey: QueryKeys.feedback });
    },
    onError: (error) => toast.error(errorText(error)),
  });
}

export function registerAccount(form: RegisterForm): Promise<RegisterResult> {
  return call<RegisterResult>("bridge_register", { ...form });
}

export function resendVerification(email: string): Promise<null> {
  return call<null>("bridge_resend_verification", { email });
}
