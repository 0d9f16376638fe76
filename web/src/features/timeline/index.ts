export { ChannelView, type ChannelViewProps } from './channel/ChannelView';
export { TimelineHooksProvider, useTimelineHooks, type TimelineHooks } from './timelineHooks';
export { LinkPreviewCard } from '../media/LinkPreviewView';
export { MessageContent } from './content/MessageContent';
export { tokenizeContent, trimLinkTail, type ContentToken } from './content/tokenize';
