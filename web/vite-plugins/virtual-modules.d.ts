// The modules the build's own plugins make.

/** The sources of the fonts a printed document may embed (document-fonts.ts). */
declare module "virtual:document-fonts" {
  const fonts: { sansRegular: string; sansBold: string; symbolsRegular: string; symbolsBold: string };
  export default fonts;
}
