import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { registerAuthRoutes } from './auth.js';
import { registerChannelStructureRoutes } from './channels.js';
import { registerComposerRoutes } from './composer.js';
import { registerConversationRoutes } from './conversations.js';
import { registerDevRoutes } from './dev.js';
import { registerDirectoryRoutes } from './directory.js';
import { registerFriendRoutes } from './friends.js';
import { registerInviteRoutes } from './invites.js';
import { registerMessageRoutes } from './messages.js';
import { registerMessageExtraRoutes } from './messageExtras.js';
import { registerMessageReportRoutes } from './messageReports.js';
import { registerNotificationRoutes } from './notifications.js';
import { registerPresenceRoutes } from './presence.js';
import { registerReactionRoutes } from './reactions.js';
import { registerServerAppearanceRoutes } from './serverAppearance.js';
import { registerServerRoutes } from './servers.js';
import { registerTemplateRoutes } from './templates.js';
import { registerUserRoutes } from './users.js';
import { registerVoiceRoutes } from './voice.js';

/** Every REST route under /api. */
export function registerApiRoutes(api: FastifyInstance, ctx: AppContext): void {
  api.get('/health', { config: { public: true } }, async () => ({ status: 'ok' }));
  registerAuthRoutes(api, ctx);
  registerUserRoutes(api, ctx);
  registerPresenceRoutes(api, ctx);
  registerFriendRoutes(api, ctx);
  registerConversationRoutes(api, ctx);
  registerServerRoutes(api, ctx);
  registerServerAppearanceRoutes(api, ctx);
  registerChannelStructureRoutes(api, ctx);
  registerMessageRoutes(api, ctx);
  registerComposerRoutes(api, ctx);
  registerReactionRoutes(api, ctx);
  registerMessageExtraRoutes(api, ctx);
  registerMessageReportRoutes(api, ctx);
  registerInviteRoutes(api, ctx);
  registerTemplateRoutes(api, ctx);
  registerDirectoryRoutes(api, ctx);
  registerNotificationRoutes(api, ctx);
  registerVoiceRoutes(api, ctx);
  if (ctx.dev) registerDevRoutes(api, ctx);
}
