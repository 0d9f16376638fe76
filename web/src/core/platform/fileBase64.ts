/**
 * A file's bytes as base64 text, for carrying them over the shell's bridge. The engine encodes
 * them itself (a data URL), so the page never holds the bytes as JavaScript numbers.
 */
export function readFileAsBase64(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const dataUrl = String(reader.result);
      // The engine writes an empty file as "data:" without a comma.
      const comma = dataUrl.indexOf(',');
      resolve(comma < 0 ? '' : dataUrl.slice(comma + 1));
    };
    reader.onerror = () => reject(reader.error ?? new Error('the file could not be read'));
    reader.readAsDataURL(file);
  });
}
