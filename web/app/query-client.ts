import { QueryClient } from "@tanstack/react-query";

/**
 * The one query cache of the page. The database is local, so reads and writes run
 * even while the web view believes it is offline ("always"), never paused waiting
 * for a network that nothing needs.
 */
export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: { staleTime: 30_000, retry: 1, networkMode: "always" },
      mutations: { networkMode: "always" },
    },
  });
}

export const queryClient = createQueryClient();
