export { ReactionTray, type ReactionTrayProps } from './ReactionTray';
export { channelReactionScope, conversationReactionScope, type ReactionScope } from './reactionScope';
export { UNICODE_REACTIONS } from './emojiSet';
