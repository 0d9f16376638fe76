/** Attachments, link previews and the media preview, shown by the timeline and the composer. */
export { Attachments } from './Attachments';
export { LinkPreviewCard, LinkPreviewView } from './LinkPreviewView';
