// The save of a record form (a contact, a product, an invoice or quote with its lines):
// create or update, a toast, and the saved record's page. An edit saves only once its
// read has been applied to the form: while the read is pending or after it failed, the
// form holds blank values that would overwrite the stored record.
import { useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { toast } from "./toast";

export interface RecordFormOptions<TRecord, TData> {
  /** The route's id: editing when present, creating otherwise. */
  editId: string | undefined;
  /** The edit's read: what it loaded (nothing when it found no record) and whether it succeeded. */
  loaded: TRecord | null | undefined;
  readDone: boolean;
  /** Puts a loaded record into the form; a stable function (module-level, a form's setter). */
  apply: (record: TRecord) => void;
  create: (data: TData) => Promise<string>;
  update: (id: string, data: TData) => Promise<unknown>;
  /** Where the saved record opens. */
  savedPath: (id: string, data: TData) => string;
  texts: { created: string; updated: string; failed: string };
}

export interface RecordForm<TData> {
  isNew: boolean;
  /** False on the edit route until the stored record has been read into the form. */
  canSave: boolean;
  saving: boolean;
  /** Saves the form's data; does nothing while `canSave` is false. */
  save: (data: TData) => Promise<void>;
}

export function useRecordForm<TRecord, TData>({
  editId,
  loaded,
  readDone,
  apply,
  create,
  update,
  savedPath,
  texts,
}: RecordFormOptions<TRecord, TData>): RecordForm<TData> {
  const navigate = useNavigate();
  const [saving, setSaving] = useState(false);
  // The id whose read has been applied. A read that found no record leaves the blank
  // form, whose save changes nothing.
  const [appliedId, setAppliedId] = useState<string>();
  const canSave = !editId || appliedId === editId;

  // The loaded record replaces the form whenever it arrives or changes.
  useEffect(() => {
    if (!editId) return;
    if (loaded) apply(loaded);
    if (readDone) setAppliedId(editId);
  }, [editId, loaded, readDone, apply]);

  const save = async (data: TData) => {
    if (!canSave) return;
    setSaving(true);
    try {
      let savedId: string;
      if (editId) {
        await update(editId, data);
        savedId = editId;
      } else {
        savedId = await create(data);
      }
      toast.success(editId ? texts.updated : texts.created);
      navigate(savedPath(savedId, data));
    } catch (error) {
      console.error(error);
      toast.error(texts.failed);
    } finally {
      setSaving(false);
    }
  };

  return { isNew: !editId, canSave, saving, save };
}
