// Group names of the chat hub: one per server, channel (threads included), conversation and user.
export const serverGroup = (id: string) => `server:${id}`;
export const channelGroup = (id: string) => `channel:${id}`;
export const conversationGroup = (id: string) => `conversation:${id}`;
export const userGroup = (id: string) => `user:${id}`;
