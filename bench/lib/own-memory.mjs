// A process's own memory with every process below it: Pss_Anon + Pss_Shmem summed from
// /proc/<pid>/smaps_rollup, in MB (the file-backed rest of PSS moves with whatever else
// on the machine maps the same libraries).
import fs from "node:fs";

export function ownMb(rootPid) {
  const children = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      children.set(ppid, [...(children.get(ppid) ?? []), Number(name)]);
    } catch { /* ended meanwhile */ }
  }
  let kb = 0;
  const walk = (pid) => {
    try {
      const text = fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      kb += Number(/^Pss_Anon:\s+(\d+)/m.exec(text)[1]) + Number(/^Pss_Shmem:\s+(\d+)/m.exec(text)[1]);
    } catch { /* ended meanwhile */ }
    for (const child of children.get(pid) ?? []) walk(child);
  };
  walk(rootPid);
  return kb / 1024;
}
