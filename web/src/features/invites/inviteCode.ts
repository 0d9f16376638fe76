// "invite/" in any case, then the code: everything up to the next "/", "?" or "#".
const CODE_AFTER_INVITE = /invite\/([^/?#]+)/i;

/**
 * The invite code in what a user pasted: a korvath:// link, a web link (query or fragment
 * after the code) or the bare code. Blank text gives an empty code.
 */
export function extractInviteCode(text: string): string {
  const trimmed = text.trim();
  return CODE_AFTER_INVITE.exec(trimmed)?.[1] ?? trimmed;
}
