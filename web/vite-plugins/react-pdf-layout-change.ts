import type { Plugin } from "vite";

// A change made to @react-pdf/layout's text as Vite loads it: the installed package is
// never touched, and the tests load the library through Vite too. Each change is a list
// of [what the library holds, what it becomes]; a text that is not found exactly once
// stops the build, so an upgrade of the library cannot drop a change unnoticed.
// VANTREL_PDF_UNPATCHED=1 builds without any change, VANTREL_PDF_UNPATCHED=<name> without
// the change of that name (bench/documents/pdf-profile.mjs measures with and without).
const MODULE = /[\\/]@react-pdf[\\/]layout[\\/]lib[\\/]index\.js$/;

export type TextChanges = readonly (readonly [string, string])[];

export function applyTextChanges(name: string, code: string, changes: TextChanges): string {
  return changes.reduce((text, [from, to]) => {
    if (text.split(from).length !== 2) {
      throw new Error(`${name}: @react-pdf/layout no longer holds ${JSON.stringify(from)}; update it in web/vite-plugins/`);
    }
    return text.replace(from, () => to);
  }, code);
}

function leftOut(name: string): boolean {
  const unpatched = process.env.VANTREL_PDF_UNPATCHED ?? "";
  return unpatched === "1" || unpatched.split(",").includes(name);
}

export function reactPdfLayoutChange(name: string, changes: TextChanges): Plugin {
  return {
    name,
    enforce: "pre",
    transform(code, id) {
      if (leftOut(name) || !MODULE.test(id.split("?")[0])) return null;
      return { code: applyTextChanges(name, code, changes), map: null };
    },
  };
}
