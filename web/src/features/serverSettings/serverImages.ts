import { serverApi } from '../../core/api/serverApi';
import type { Server, UploadSession, UploadSessionRequest } from '../../core/api/types';
import { getErrorMessage } from '../../core/http/errorMessage';
import { uploadToPresignedTarget, UploadError } from '../../core/http/presignedUpload';
import { t } from '../../core/i18n';
import { toast } from '../../core/toasts/toastStore';

/** The server's avatar (`icon`) or the banner above its channels (`background`). */
export type ServerImageKind = 'icon' | 'background';

export const SERVER_IMAGE_TYPES = 'image/png,image/jpeg,image/webp';

interface ImageCalls {
  session(serverId: string, body: UploadSessionRequest): Promise<UploadSession>;
  finalize(serverId: string, objectKey: string): Promise<Server>;
  remove(serverId: string): Promise<Server>;
  texts: { updated: string; uploadFailed: string; removed: string; removeFailed: string };
}

const CALLS: Record<ServerImageKind, ImageCalls> = {
  icon: {
    session: serverApi.createIconUploadSession,
    finalize: serverApi.finalizeIconUpload,
    remove: serverApi.deleteIcon,
    texts: {
      updated: 'serverSettings.general.iconUpdated',
      uploadFailed: 'serverSettings.avatarUploadFailed',
      removed: 'serverSettings.general.iconRemoved',
      removeFailed: 'serverSettings.avatarRemoveFailed',
    },
  },
  background: {
    session: serverApi.createBackgroundUploadSession,
    finalize: serverApi.finalizeBackgroundUpload,
    remove: serverApi.deleteBackground,
    texts: {
      updated: 'serverSettings.general.backgroundUpdated',
      uploadFailed: 'serverSettings.bannerUploadFailed',
      removed: 'serverSettings.general.backgroundRemoved',
      removeFailed: 'serverSettings.bannerRemoveFailed',
    },
  },
};

/** Where an answered server goes: the community store, then a reload of the server's data. */
export interface ServerSaveTargets {
  onSaved: (server: Server) => void;
  onRefresh: () => void;
}

/** Uploads and sets an image; the outcome is a toast. */
export async function uploadServerImage(
  serverId: string,
  kind: ServerImageKind,
  file: File,
  targets: ServerSaveTargets,
): Promise<void> {
  const calls = CALLS[kind];
  try {
    const session = await calls.session(serverId, { fileName: file.name, contentType: file.type, size: file.size });
    await uploadToPresignedTarget(session, file);
    targets.onSaved(await calls.finalize(serverId, session.objectKey));
    targets.onRefresh();
    toast.success(t(calls.texts.updated));
  } catch (error) {
    toast.error(error instanceof UploadError ? error.message : getErrorMessage(error, calls.texts.uploadFailed));
  }
}

/** Removes an image; the outcome is a toast. */
export async function removeServerImage(
  serverId: string,
  kind: ServerImageKind,
  targets: ServerSaveTargets,
): Promise<void> {
  const calls = CALLS[kind];
  try {
    targets.onSaved(await calls.remove(serverId));
    targets.onRefresh();
    toast.success(t(calls.texts.removed));
  } catch (error) {
    toast.error(getErrorMessage(error, calls.texts.removeFailed));
  }
}
