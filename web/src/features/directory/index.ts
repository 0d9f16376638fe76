/** The public directory: browsing and joining listed servers, and a server's application to it. */
export { DiscoverModal } from './DiscoverModal';
export { DirectoryTab } from './DirectoryTab';
