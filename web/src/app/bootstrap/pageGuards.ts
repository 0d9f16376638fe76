/**
 * Page-wide guards for a desktop app: no browser context menu outside text fields, and none
 * of the browser's reload, developer-tools or view-source keys. Cmd (Meta) and Ctrl count
 * alike wherever either would trigger the browser's own action.
 */

export interface KeyChord {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

/** True for the keys whose browser action a desktop app must not offer. */
export function isBlockedBrowserKey(event: KeyChord): boolean {
  const key = event.key.toLowerCase();
  const command = event.ctrlKey || event.metaKey;
  if (key === 'f5' || key === 'f12') return true;
  if (command && (key === 'r' || key === 'u')) return true;
  if (command && event.altKey && key === 'i') return true;
  if (event.ctrlKey && event.shiftKey && (key === 'i' || key === 'j')) return true;
  return false;
}

/** Text fields keep their context menu (copy, paste, spelling); everything else loses it. */
export function allowsContextMenu(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA') return true;
  return target instanceof HTMLElement && target.isContentEditable === true;
}

/** Installs both guards on a document; returns the function that removes them. */
export function installPageGuards(doc: Document = document): () => void {
  const onContextMenu = (event: MouseEvent) => {
    if (!allowsContextMenu(event.target)) event.preventDefault();
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (isBlockedBrowserKey(event)) {
      event.preventDefault();
      event.stopPropagation();
    }
  };
  doc.addEventListener('contextmenu', onContextMenu);
  // Capture phase, so no handler further down can act on a blocked key first.
  doc.addEventListener('keydown', onKeyDown, true);
  return () => {
    doc.removeEventListener('contextmenu', onContextMenu);
    doc.removeEventListener('keydown', onKeyDown, true);
  };
}
