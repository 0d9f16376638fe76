import type { Thread } from '../../api/types';
import { useForumRevisionStore } from '../../messages/forumRevisionStore';
import { useThreadStore } from '../../messages/threadStore';
import { fields, text, type EventTable } from './types';

const isThread = (payload: unknown): payload is Thread =>
  typeof fields(payload).id === 'string' && typeof fields(payload).parentChannelId === 'string';

/** Threads and forum posts. */
export const threadEvents: EventTable = {
  ThreadCreated(payload) {
    if (isThread(payload)) useThreadStore.getState().upsertThread(payload);
  },
  ThreadUpdated(payload) {
    if (isThread(payload)) useThreadStore.getState().upsertThread(payload);
  },
  ThreadDeleted(payload) {
    const p = fields(payload);
    const threadId = text(p.threadId);
    const parentChannelId = text(p.parentChannelId);
    if (threadId && parentChannelId) useThreadStore.getState().removeThread(parentChannelId, threadId);
  },
  ForumPostCreated(payload) {
    const thread = fields(fields(payload).thread);
    const parentChannelId = text(thread.parentChannelId);
    if (parentChannelId) useForumRevisionStore.getState().bumpChannel(parentChannelId);
  },
};
