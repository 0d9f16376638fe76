export { ExternalLinkDialog } from './ExternalLinkDialog';
export { openExternalLink } from './openExternalLink';
export { describeLink, requestLinkOpen, usePendingLinkStore, type PendingLink } from './pendingLinkStore';
