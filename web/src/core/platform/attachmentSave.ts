import { platform } from './index';

/**
 * Inside the desktop shell: asks where to save, then the shell downloads the file there.
 * Resolves with the saved file's path, or null when the user cancelled the save dialog;
 * rejects (with the shell's text) when the download or the write failed.
 */
export async function saveFileThroughShell(url: string, fileName: string): Promise<string | null> {
  const path = await platform.invoke<unknown>('download_attachment_to_path', { url, fileName });
  return typeof path === 'string' ? path : null;
}
