/** Creating a server (empty or from a template) or joining one by invite. */
export { CreateServerModal } from './CreateServerModal';
