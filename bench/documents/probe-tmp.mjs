import { startApp, waitUntil } from "../../tests/e2e/lib/index.mjs";
import { seedInvoice } from "../lib/seed-invoice.mjs";
const app = await startApp({ binary: process.argv[2], waitForRoot: true });
const N = Number(process.argv[3] ?? 1000);
try {
  for (let i = 0; i < 3; i++) await seedInvoice(app, { id: `p${i}`, number: `P-${i}`, status: "draft", customer: "C" + i, lines: Array.from({ length: N }, (_, n) => [`Line ${n}`, 1, 10]) });
  if (process.env.PROBE_CSS) await app.executeScript("const s = document.createElement('style'); s.textContent = arguments[0]; document.head.appendChild(s);", process.env.PROBE_CSS);
  for (let i = 0; i < 3; i++) {
    for (const [route, rows] of [[`/invoices/p${i}/edit`, "[data-line-index]"], [`/invoices/p${i}`, "[data-line-id]"]]) {
      await app.navigate("/"); await app.waitForPaint();
      await new Promise((r) => setTimeout(r, 500));
      const r = await app.executeAsyncScript(`const [route, rows, count, done] = arguments;
        const t0 = performance.now(); let commit = 0;
        const mo = new MutationObserver(() => { if (!commit && document.querySelectorAll(rows).length >= count) { commit = performance.now() - t0; mo.disconnect();
          requestAnimationFrame(() => { const raf = performance.now() - t0; setTimeout(() => {
            const end = performance.now() - t0;
            const root = document.getElementById("root"); root.style.display = "none"; root.offsetHeight; root.style.display = "";
            const l0 = performance.now(); root.offsetHeight; const relayout = performance.now() - l0;
            done({ commit, raf, end, relayout, elements: root.querySelectorAll("*").length }); }); }); } });
        mo.observe(document.body, { childList: true, subtree: true });
        history.pushState(null, "", route); dispatchEvent(new PopStateEvent("popstate", { state: null }));`, route, rows, N);
      console.log(route, JSON.stringify(r));
    }
  }
} finally { await app.stop(); }
process.exit(0);
