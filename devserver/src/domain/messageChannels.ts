import type { Db } from '../db/database.js';
import { badRequest, forbidden, notFound } from '../http/errors.js';
import { findChannelMessage, type MessageRow } from './messages.js';
import { isTextLike } from './channels.js';
import { requireChannelAccess, type ChannelAccess } from './servers.js';

const REFUSALS = {
  ReadMessageHistory: () => forbidden('messages.operation_forbidden', 'You cannot read this channel.'),
  SendMessages: () => forbidden('messages.send_blocked', 'You cannot send messages in this channel.'),
};

/** A channel that holds messages, where the caller has `right`. */
export function requireMessageChannel(
  db: Db,
  channelId: string,
  userId: string,
  right: keyof typeof REFUSALS,
): ChannelAccess {
  const access = requireChannelAccess(db, channelId, userId);
  if (!isTextLike(access.channel.type)) throw badRequest('voice.channel_type_invalid', 'This channel has no messages.');
  if (!access.has(right)) throw REFUSALS[right]();
  return access;
}

/** A message of the channel that is still there. */
export function requireChannelMessage(db: Db, channelId: string, messageId: string): MessageRow {
  const row = findChannelMessage(db, channelId, messageId);
  if (!row) throw notFound('messages.message_not_found', 'The message could not be found.');
  return row;
}

/** Throws unless the caller may post in the channel now: the right, and not muted or timed out. */
export function requirePosting(access: ChannelAccess): void {
  if (!access.has('SendMessages')) throw REFUSALS.SendMessages();
  const { is_text_muted, timed_out_until } = access.member;
  if (is_text_muted || (timed_out_until && Date.parse(timed_out_until) > Date.now())) {
    throw forbidden('messages.send_blocked', 'You cannot send messages right now.');
  }
}
