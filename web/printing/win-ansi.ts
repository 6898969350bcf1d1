// The standard Helvetica faces print the WinAnsi set only. Free of the PDF renderer.

// ASCII, Latin-1 and what WinAnsi puts at 0x80-0x9F; line breaks are the layout's. The
// renderer would also print U+2010, U+2011 and U+202F, but as "-" and U+00A0, so a text
// holding them would not read back as stored.
const WIN_ANSI = /^[\t\n\r\x20-\x7E\xA0-\xFF€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ]*$/u;

export function fitsWinAnsi(text: string): boolean {
  return WIN_ANSI.test(text);
}
