/** Leaving or deleting a server: the confirmation dialog and what follows it. */
export { ServerRemovalDialog, type ServerRemovalRequest } from './ServerRemovalDialog';
