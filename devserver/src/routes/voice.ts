import type { FastifyInstance, FastifyReply } from 'fastify';
import { findChannel } from '../domain/channels.js';
import type { AppContext } from '../domain/context.js';
import { conversationMemberIds, requireConversation } from '../domain/conversations.js';
import { RateLimiter } from '../domain/rateLimit.js';
import { requireChannelAccess } from '../domain/servers.js';
import { requireUser } from '../domain/users.js';
import { ApiError, badRequest, forbidden, tooManyRequests, unauthorized } from '../http/errors.js';
import { conversationGroup, serverGroup, userGroup } from '../hub/groups.js';
import { readMediaEvent, WebhookRejected, type MediaParticipantEvent } from '../voice/mediaEvents.js';
import { mintRoomToken, readMediaKeys } from '../voice/mediaGrant.js';
import { mediaRoomName, type VoiceOccupant, type VoiceRoomKey } from '../voice/voiceRooms.js';

type ChannelParams = { Params: { channelId: string } };
type ConversationParams = { Params: { conversationId: string } };

const isVoiceChannel = (type: string) => type === 'voice' || type === 'stage';

const MEDIA_EVENT_BODY_LIMIT = 64 * 1024;

/** Joining and leaving voice rooms in server channels and conversations, and who is in them. */
export function registerVoiceRoutes(app: FastifyInstance, ctx: AppContext): void {
  const db = ctx.db;
  const voice = ctx.voice;
  const pingLimiter = new RateLimiter(5, 60_000);

  const occupantOf = (userId: string): VoiceOccupant => {
    const user = requireUser(db, userId);
    return { userId: user.id, displayName: user.display_name, avatarUrl: user.avatar_url };
  };

  /** Tells the room's audience that someone joined or left it. */
  const announce = (room: VoiceRoomKey, action: 'joined' | 'left', occupant: VoiceOccupant) => {
    if (room.scope === 'channel') {
      const channel = findChannel(db, room.id);
      if (channel)
        ctx.hub.send([serverGroup(channel.server_id)], 'VoiceStateChanged', {
          action,
          channelId: room.id,
          ...occupant,
        });
    } else {
      const audience = [conversationGroup(room.id), ...conversationMemberIds(db, room.id).map(userGroup)];
      ctx.hub.send(audience, 'ConversationVoiceStateChanged', { action, conversationId: room.id, ...occupant });
    }
  };

  const join = async (
    room: VoiceRoomKey,
    userId: string,
    rights: { canPublishMicrophone: boolean; canShareScreen: boolean },
  ) => {
    const keys = readMediaKeys(ctx.media);
    if (!keys) throw new ApiError(503, 'voice.unavailable', 'Voice is not available right now.');
    const occupant = occupantOf(userId);
    const token = await mintRoomToken(keys, {
      room: mediaRoomName(room),
      identity: userId,
      name: occupant.displayName,
      ...rights,
    });
    const moved = voice.join(room, occupant);
    if (moved) announce(moved, 'left', occupant);
    announce(room, 'joined', occupant);
    return { token, url: ctx.media.url, participants: voice.occupants(room), ...rights };
  };

  /** Ends the user's stay in the room and tells its audience; false when there was nothing to end. */
  const leaveRoom = (room: VoiceRoomKey, userId: string) => {
    if (!voice.leave(room, userId)) return false;
    announce(room, 'left', occupantOf(userId));
    return true;
  };

  /** Whether the user may still be in the room (access can be lost while their network was gone). */
  const mayStillJoin = (room: VoiceRoomKey, userId: string) => {
    try {
      if (room.scope === 'conversation') return Boolean(requireConversation(db, room.id, userId));
      return voiceChannel(room.id, userId).has('Connect');
    } catch {
      return false;
    }
  };

  /**
   * The media server's view of who is connected: a departure ends a stay that began before that
   * connection joined (a reload's newer stay is kept); a connection that comes back after a
   * departure the user did not ask for resumes the stay.
   */
  const applyMediaEvent = ({ kind, room, userId, joinedAtMs }: MediaParticipantEvent) => {
    if (kind === 'left') {
      if (!voice.mediaDeparted(room, userId, joinedAtMs)) return;
      announce(room, 'left', occupantOf(userId));
      ctx.log(`[voice] ${userId} left ${mediaRoomName(room)}: media connection gone`);
    } else if (voice.takeMediaReturn(room, userId) && mayStillJoin(room, userId)) {
      const occupant = occupantOf(userId);
      voice.join(room, occupant, joinedAtMs);
      announce(room, 'joined', occupant);
      ctx.log(`[voice] ${userId} back in ${mediaRoomName(room)}: media connection resumed`);
    }
  };

  const leave = (room: VoiceRoomKey, userId: string, reply: FastifyReply) => {
    voice.forgetMediaDeparture(userId);
    leaveRoom(room, userId);
    return reply.status(204).send();
  };

  const voiceChannel = (channelId: string, userId: string) => {
    const access = requireChannelAccess(db, channelId, userId);
    if (!isVoiceChannel(access.channel.type))
      throw badRequest('voice.channel_type_invalid', 'This is not a voice channel.');
    return access;
  };

  app.post<ChannelParams>('/channels/:channelId/voice/join', async (request) => {
    const access = voiceChannel(request.params.channelId, request.auth.userId);
    if (!access.has('Connect')) throw forbidden('voice.connect_forbidden', 'You cannot join this voice channel.');
    return join({ scope: 'channel', id: access.channel.id }, request.auth.userId, {
      // A member muted by a moderator may listen but not speak.
      canPublishMicrophone: access.has('Speak') && access.member.is_muted !== 1,
      canShareScreen: access.has('Stream'),
    });
  });

  // Leaving never needs the right to see the channel: a member who just lost it must still get out.
  app.post<ChannelParams>('/channels/:channelId/voice/leave', async (request, reply) =>
    leave({ scope: 'channel', id: request.params.channelId }, request.auth.userId, reply),
  );

  app.post<ConversationParams>('/conversations/:conversationId/voice/join', async (request) => {
    const conversation = requireConversation(db, request.params.conversationId, request.auth.userId);
    return join({ scope: 'conversation', id: conversation.id }, request.auth.userId, {
      canPublishMicrophone: true,
      canShareScreen: false,
    });
  });

  app.post<ConversationParams>('/conversations/:conversationId/voice/leave', async (request, reply) =>
    leave({ scope: 'conversation', id: request.params.conversationId }, request.auth.userId, reply),
  );

  app.get<ConversationParams>('/conversations/:conversationId/voice/participants', async (request) => {
    const conversation = requireConversation(db, request.params.conversationId, request.auth.userId);
    return voice.occupants({ scope: 'conversation', id: conversation.id });
  });

  // The media server reports participants who really left, including clients that vanished without
  // a leave (app killed, machine asleep). It signs each event with the media key pair instead of a
  // user's bearer token. Its body is read as the exact text that was signed.
  void app.register(async (scope) => {
    scope.addContentTypeParser(
      'application/webhook+json',
      { parseAs: 'string', bodyLimit: MEDIA_EVENT_BODY_LIMIT },
      (_request, body, done) => done(null, body),
    );
    scope.post<{ Body: string }>('/media/webhook', { config: { public: true } }, async (request, reply) => {
      const keys = readMediaKeys(ctx.media);
      if (!keys) throw new ApiError(503, 'voice.unavailable', 'Voice is not available right now.');
      let event;
      try {
        event = await readMediaEvent(
          keys,
          typeof request.body === 'string' ? request.body : '',
          request.headers.authorization,
        );
      } catch (error) {
        if (error instanceof WebhookRejected)
          throw unauthorized('voice.webhook_unverified', 'The media event could not be verified.');
        throw error;
      }
      if (event) applyMediaEvent(event);
      return reply.status(204).send();
    });
  });

  app.post<ConversationParams>('/conversations/:conversationId/voice/ping', async (request, reply) => {
    const conversation = requireConversation(db, request.params.conversationId, request.auth.userId);
    const wait = pingLimiter.hit(`${request.auth.userId}:${conversation.id}`);
    if (wait !== null) throw tooManyRequests('voice.ping_rate_limited', 'Please wait before ringing again.', wait);
    const actor = occupantOf(request.auth.userId);
    ctx.hub.send(conversationMemberIds(db, conversation.id).map(userGroup), 'ConversationVoicePingReceived', {
      conversationId: conversation.id,
      conversationName: conversation.name,
      actorUserId: actor.userId,
      actorDisplayName: actor.displayName,
    });
    return reply.status(204).send();
  });
}
