// The modules the build's own plugins make.

/** The sources of the fonts a printed document may embed (document-fonts.ts). */
declare module "virtual:document-fonts" {
  const fonts: { sansRegular: string; sansBold: string; symbolsRegular: string; symbolsBold: string; cjk: string };
  export default fonts;
}

/** The code points each embedded face prints, as sorted [first, last] ranges, by the
 *  names of "virtual:document-fonts" (document-fonts.ts). */
declare module "virtual:document-font-coverage" {
  const coverage: Readonly<Record<"sansRegular" | "sansBold" | "symbolsRegular" | "symbolsBold" | "cjk", readonly (readonly [number, number])[]>>;
  export default coverage;
}
