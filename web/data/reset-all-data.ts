import { useMutation, useQueryClient } from "@tanstack/react-query";
import { deleteAllData } from "./database";

/**
 * Erases all business data; once that has succeeded no cached read survives. Reads
 * nobody shows are dropped; reads on screen are read again in place. Dropping those
 * too would cut their components off the cache: a root-level reader such as the
 * appearance would never see a later settings save until the page was reloaded.
 */
export function useResetAllData() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: deleteAllData,
    onSuccess: () => {
      queryClient.removeQueries({ type: "inactive" });
      void queryClient.invalidateQueries();
    },
  });
}
