import { deleteAllData } from "./database";
import { touchedBy } from "./query-keys";
import { writeHook } from "./write-hooks";

/** Erases all business data; once that has succeeded no cached read survives
 *  (`touchedBy.allDataErased`). */
export const useResetAllData = writeHook(deleteAllData, () => touchedBy.allDataErased());
