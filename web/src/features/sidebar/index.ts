/** The server's channel tree with its menus, dialogs and drag-to-reorder. */
export { ChannelSidebar } from './ChannelSidebar';
