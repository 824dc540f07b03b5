// The institution record that printed documents use.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { toastText, useCommandMutation } from "./mutate";

export interface Institution {
  name: string;
  signer_name: string;
  signer_title: string;
}

export function useInstitution() {
  return useQuery({ queryKey: QueryKeys.institution, queryFn: () => call<Institution>("get_institution") });
}

// The answer is the stored record; it goes into the cache as it is.
export function useUpdateInstitution() {
  const qc = useQueryClient();
  return useCommandMutation({
    key: ["update_institution"],
    run: (input: Institution) => call<Institution>("update_institution", { input }),
    refreshes: [],
    success: () => toastText("toasts.institutionSaved"),
    onSuccess: (stored) => qc.setQueryData(QueryKeys.institution, stored),
  });
}
