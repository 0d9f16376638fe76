/** The server's member list beside the timeline. */
export { MembersPanel, PanelPlaceholder } from './MembersPanel';
