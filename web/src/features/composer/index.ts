/**
 * The message composer and the typing line under a channel's message list.
 *
 *   <TypingIndicator channelId={id} />
 *   <Composer channelId={id} channelName={name} serverId={serverId} />
 *   addPendingFiles(id, droppedFiles);   // the channel view's drop target
 */
export { Composer, type ComposerProps } from './Composer';
export { TypingIndicator } from './TypingIndicator';
export { MentionTextField, type MentionTextFieldHandle, type MentionTextFieldProps } from './MentionTextField';
export { addPendingFiles, useAttachmentStore } from './attachmentStore';
export { decodeMentions, encodeMentions, type MentionText } from './logic/mentionRanges';
export { createSendGate, type SendGate } from './logic/sendGate';
export { useLinkPreview } from './useLinkPreview';
export { DraftLinkPreview } from './DraftLinkPreview';
