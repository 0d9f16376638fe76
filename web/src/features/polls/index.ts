export { PollDialog } from './PollDialog';
export { pollDraftFrom, emptyPollForm } from './pollDraft';
