// The modules the build's own plugins make.

/** The sources of the fonts a printed document may embed (document-fonts.ts). */
declare module "virtual:document-fonts" {
  const fonts: { sansRegular: string; sansBold: string; symbolsRegular: string; symbolsBold: string; cjk: string };
  export default fonts;
}

/** The code points the embedded fonts print, as sorted [first, last] ranges (document-fonts.ts). */
declare module "virtual:document-font-coverage" {
  const ranges: readonly (readonly [number, number])[];
  export default ranges;
}
