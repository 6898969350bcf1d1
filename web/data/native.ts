// The page's one way into native code: the shell's invoke bridge, and a function for
// each command the page sends (the SQL plugin's, the save dialog, the file writes). The shell injects
// `window.__webshell` before this script runs; in unit tests a test host provides it.

export type NativeBody = ArrayBuffer | Uint8Array;

interface WebshellBridge {
  invoke(command: string, args?: Record<string, unknown>, body?: NativeBody): Promise<unknown>;
}

declare global {
  interface Window {
    __webshell?: WebshellBridge;
  }
  // eslint-disable-next-line no-var
  var __webshell: WebshellBridge | undefined;
}

function bridge(): WebshellBridge {
  const b = globalThis.__webshell;
  if (!b) throw new Error("native bridge unavailable");
  return b;
}

/** Calls a native command; rejects with the shell's plain-text refusal or error. */
export function invoke<T>(command: string, args: Record<string, unknown> = {}, body?: NativeBody): Promise<T> {
  try {
    return bridge().invoke(command, args, body) as Promise<T>;
  } catch (error) {
    return Promise.reject(error);
  }
}

/** (rows affected, last inserted row id) as the SQL plugin reports a statement. */
export type ExecuteResult = [number, number];

/** One statement of a batch as the SQL plugin takes it. */
export interface NativeStatement {
  query: string;
  values: readonly unknown[];
  /** The batch fails and rolls back when this statement changes fewer rows. */
  minRowsAffected?: number;
  /** Message of that failure. */
  message?: string;
}

/** Opens (and on first use migrates) the database; its handle. */
export function sqlLoad(url: string): Promise<string> {
  return invoke<string>("plugin:sql|load", { db: url });
}

export function sqlSelect<T>(db: string, query: string, values: readonly unknown[]): Promise<T[]> {
  return invoke<T[]>("plugin:sql|select", { db, query, values });
}

export function sqlExecute(db: string, query: string, values: readonly unknown[]): Promise<ExecuteResult> {
  return invoke<ExecuteResult>("plugin:sql|execute", { db, query, values });
}

/** Runs the statements in order in one transaction: all of them take effect or none. */
export function sqlExecuteBatch(db: string, statements: readonly NativeStatement[]): Promise<ExecuteResult[]> {
  return invoke<ExecuteResult[]>("plugin:sql|execute_batch", { db, statements });
}

export interface SaveDialogFilter {
  name: string;
  extensions: string[];
}

export interface SaveDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: SaveDialogFilter[];
}

/** The native save dialog: the chosen absolute path, or null when cancelled. */
export function saveDialog(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke<string | null>("plugin:dialog|save", { options });
}

export function writeTextFile(path: string, contents: string): Promise<void> {
  return invoke<void>("plugin:fs|write_text_file", { path, contents });
}

/** Writes raw bytes; they cross the bridge as a buffer, not as JSON. */
export function writeFile(path: string, data: Uint8Array): Promise<void> {
  return invoke<void>("plugin:fs|write_file", { path }, data);
}
