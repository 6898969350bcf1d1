import { afterEach, describe, expect, it } from "vitest";
import { MutationObserver, onlineManager } from "@tanstack/react-query";
import { createQueryClient } from "./query-client";

afterEach(() => onlineManager.setOnline(true));

describe("queryClient", () => {
  it("runs reads and writes while the page believes it is offline", async () => {
    onlineManager.setOnline(false);
    const client = createQueryClient();
    await expect(client.fetchQuery({ queryKey: ["offline-read"], queryFn: async () => "row" })).resolves.toBe("row");
    const write = new MutationObserver(client, { mutationFn: async (n: number) => n + 1 });
    await expect(write.mutate(1)).resolves.toBe(2);
  });

  it("serves a read from the cache while it is fresh", async () => {
    const client = createQueryClient();
    let reads = 0;
    const read = () => client.fetchQuery({ queryKey: ["fresh"], queryFn: async () => ++reads });
    await read();
    await read();
    expect(reads).toBe(1);
  });
});
