import { create } from '../../core/store';
import { toast } from '../../core/toasts/toastStore';
import {
  admitFiles,
  isImageFile,
  MAX_ATTACHMENTS,
  rejectionText,
  type PendingAttachment,
} from './logic/attachmentRules';

interface AttachmentState {
  /** Channel id → files waiting under that channel's composer, in order. */
  byChannel: Record<string, readonly PendingAttachment[]>;
  /** Adds what fits; one toast names the rule that refused the rest. Returns how many were added. */
  addFiles(channelId: string, files: readonly File[]): number;
  remove(channelId: string, id: string): void;
  clear(channelId: string): void;
  patch(channelId: string, id: string, fields: Partial<PendingAttachment>): void;
}

const NONE: readonly PendingAttachment[] = [];

const newId = () =>
  typeof crypto !== 'undefined' && 'randomUUID' in crypto
    ? crypto.randomUUID()
    : `a-${Math.random().toString(36).slice(2)}`;

const releasePreviews = (entries: readonly PendingAttachment[]) => {
  for (const entry of entries) if (entry.previewUrl) URL.revokeObjectURL(entry.previewUrl);
};

/**
 * Pending attachments per channel. The channel view's drop target and the composer both add
 * here, so dropped, pasted, picked and recorded files end up in one list.
 */
export const useAttachmentStore = create<AttachmentState>()((set, get) => ({
  byChannel: {},
  addFiles(channelId, files) {
    const current = get().byChannel[channelId] ?? NONE;
    const { accepted, rejected } = admitFiles(files, current.length);
    const message = rejectionText(rejected);
    if (message) toast.error(message);
    if (accepted.length === 0) return 0;
    const added = accepted.map<PendingAttachment>((file) => ({
      id: newId(),
      file,
      previewUrl: isImageFile(file) ? URL.createObjectURL(file) : null,
      objectKey: null,
      publicUrl: null,
      status: 'pending',
      error: null,
    }));
    set((state) => ({
      byChannel: { ...state.byChannel, [channelId]: [...(state.byChannel[channelId] ?? NONE), ...added] },
    }));
    return added.length;
  },
  remove(channelId, id) {
    const current = get().byChannel[channelId] ?? NONE;
    const gone = current.filter((entry) => entry.id === id);
    if (gone.length === 0) return;
    releasePreviews(gone);
    set((state) => ({ byChannel: { ...state.byChannel, [channelId]: current.filter((entry) => entry.id !== id) } }));
  },
  clear(channelId) {
    const current = get().byChannel[channelId];
    if (!current) return;
    releasePreviews(current);
    set((state) => {
      const byChannel = { ...state.byChannel };
      delete byChannel[channelId];
      return { byChannel };
    });
  },
  patch(channelId, id, fields) {
    const current = get().byChannel[channelId] ?? NONE;
    if (!current.some((entry) => entry.id === id)) return;
    set((state) => ({
      byChannel: {
        ...state.byChannel,
        [channelId]: current.map((entry) => (entry.id === id ? { ...entry, ...fields } : entry)),
      },
    }));
  },
}));

export const selectChannelAttachments = (channelId: string) => (state: AttachmentState) =>
  state.byChannel[channelId] ?? NONE;

export const canAddAttachments = (entries: readonly PendingAttachment[]) => entries.length < MAX_ATTACHMENTS;

/** For a channel view's drop target: adds dropped files to that channel's composer. */
export const addPendingFiles = (channelId: string, files: readonly File[]) =>
  useAttachmentStore.getState().addFiles(channelId, files);
