// What the database screen tells the user about a load that failed: what is wrong with
// the file, in words, and what to do about it. The shell's text (SQLite's code and
// message, or the migrator's refusal) is shown beside it as it is.

export interface LoadFault {
  /** What is wrong, in a sentence. */
  what: string;
  /** What the user can do; says too whether the file was left as it was. */
  advice: string;
}

const KEPT = "The file is kept as it is: nothing was written to it.";
const CHECK_ACCESS = "Check that the file and its folder can be read and written, then try again.";

// SQLite's primary result code of a database error in the shell's text; extended codes
// carry it in their low byte (267 is a kind of 11).
function sqliteCode(reason: string): number | null {
  const match = /error returned from database: \(code: (\d+)\)/.exec(reason);
  return match ? Number(match[1]) & 0xff : null;
}

const SQLITE_BUSY = 5;
const SQLITE_LOCKED = 6;
const SQLITE_READONLY = 8;
const SQLITE_CORRUPT = 11;
const SQLITE_FULL = 13;
const SQLITE_CANTOPEN = 14;
const SQLITE_NOTADB = 26;

/** The fault behind a failed load's reason (the shell's text without the file's note). */
export function loadFaultOf(reason: string): LoadFault {
  // The migrator's refusals: the file holds a record of schema versions this program
  // does not have, or has them in another form.
  if (/^migration \d+ was previously applied but is missing in the resolved migrations$/.test(reason)) {
    return {
      what: "The file was made by a newer version of Vantrel.",
      advice: `${KEPT} Open it with that version, or install it.`,
    };
  }
  if (/^migration \d+ was previously applied but has been modified$/.test(reason)) {
    return {
      what: "The file was made by a different version of Vantrel.",
      advice: `${KEPT} Open it with the version that made it.`,
    };
  }
  if (/^migration \d+ is partially applied/.test(reason)) {
    return {
      what: "The file is damaged: setting it up was not finished.",
      advice: `${KEPT} Restore a copy of it, or move it out of its folder to start a new, empty book.`,
    };
  }
  switch (sqliteCode(reason)) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return {
        what: "The file is damaged, or it is not a Vantrel book.",
        advice: `${KEPT} Restore a copy of it, or move it out of its folder to start a new, empty book.`,
      };
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {
        what: "Another program is using the file.",
        advice: "Close the other program (or another Vantrel window), then try again. The file is kept as it is.",
      };
    case SQLITE_FULL:
      return { what: "The disk is full.", advice: "Make room on the disk, then try again." };
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
      return { what: "The file or its folder cannot be read or written.", advice: CHECK_ACCESS };
    default:
      if (reason.startsWith("cannot create folder ")) {
        return { what: "The folder for the file cannot be made.", advice: CHECK_ACCESS };
      }
      return { what: "The file could not be opened.", advice: CHECK_ACCESS };
  }
}
