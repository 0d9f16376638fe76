export { ConversationInbox } from './ConversationInbox';
export { ConversationCenter } from './ConversationCenter';
export { ConversationPanel } from './ConversationPanel';
export { HomeDialogs } from './HomeDialogs';
export { useConversationAutoSelection } from './homeState';
