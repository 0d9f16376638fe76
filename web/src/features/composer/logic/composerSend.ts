import type { LinkPreview, SendMessageRequest, ServerCommand } from '../../../core/api/types';
import type { PendingAttachment } from './attachmentRules';
import { encodeMentions, type MentionText } from './mentionRanges';
import { commandToken, resolveCommand } from './slashCommands';
import { AttachmentUploadError, uploadInOrder, type UploadSteps } from './uploadQueue';

export interface ComposerDraft {
  value: MentionText;
  replyToMessageId: string | null;
  attachments: readonly PendingAttachment[];
  commands: readonly ServerCommand[];
  chosenCommand: ServerCommand | null;
  /** The resolved preview of the first link, if any, and whether the user hid it. */
  linkPreview: LinkPreview | null;
  linkPreviewDismissed: boolean;
}

export interface SendSteps extends UploadSteps {
  sendMessage(body: SendMessageRequest): Promise<unknown>;
  executeCommand(commandId: string, rawInput: string): Promise<void>;
  /** Text for a failed send or command. */
  sendErrorText(error: unknown): string;
}

export type SendOutcome =
  | { kind: 'nothing' }
  | { kind: 'refused'; reason: 'ambiguousCommand' | 'commandWithExtras' }
  | { kind: 'sent' }
  | { kind: 'commandRun' }
  | { kind: 'failed'; message: string; uploadFailed: boolean };

/** Checks that need no network: whether there is anything to send and whether a command may go. */
export function precheckSend(draft: ComposerDraft): SendOutcome | null {
  const trimmed = draft.value.text.trim();
  if (!trimmed && draft.attachments.length === 0) return { kind: 'nothing' };
  if (!commandToken(draft.value.text)) return null;
  const resolution = resolveCommand(draft.value.text, draft.commands, draft.chosenCommand);
  if (resolution.kind === 'ambiguous') return { kind: 'refused', reason: 'ambiguousCommand' };
  if (resolution.kind === 'resolved' && (draft.attachments.length > 0 || draft.replyToMessageId)) {
    return { kind: 'refused', reason: 'commandWithExtras' };
  }
  return null;
}

/** A command run or a message send with its uploads; the caller holds the send gate. */
export async function performSend(draft: ComposerDraft, steps: SendSteps): Promise<SendOutcome> {
  const resolution = commandToken(draft.value.text)
    ? resolveCommand(draft.value.text, draft.commands, draft.chosenCommand)
    : { kind: 'none' as const };
  try {
    if (resolution.kind === 'resolved') {
      await steps.executeCommand(resolution.command.id, draft.value.text.trim());
      return { kind: 'commandRun' };
    }
    const attachments = await uploadInOrder(draft.attachments, steps);
    const inCommandMode = commandToken(draft.value.text) !== null;
    const preview = !inCommandMode && !draft.linkPreviewDismissed ? draft.linkPreview : null;
    await steps.sendMessage({
      content: encodeMentions(draft.value).trim(),
      replyToMessageId: draft.replyToMessageId,
      attachments,
      ...(preview ? { linkPreview: preview } : {}),
      ...(draft.linkPreviewDismissed && !inCommandMode ? { suppressLinkPreview: true } : {}),
    });
    return { kind: 'sent' };
  } catch (error) {
    if (error instanceof AttachmentUploadError) return { kind: 'failed', message: error.message, uploadFailed: true };
    return { kind: 'failed', message: steps.sendErrorText(error), uploadFailed: false };
  }
}
