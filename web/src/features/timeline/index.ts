export { ChannelView, type ChannelViewProps } from './channel/ChannelView';
export { TimelineHooksProvider, useTimelineHooks, type TimelineHooks } from './timelineHooks';
export { MessageContent } from './content/MessageContent';
export { tokenizeContent, trimLinkTail, type ContentToken } from './content/tokenize';
export { emptyLookup } from './content/mentionLabels';
