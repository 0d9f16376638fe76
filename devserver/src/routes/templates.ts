import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../domain/context.js';
import { requireServerAccess, serverRecord, createServer } from '../domain/servers.js';
import { builtInTemplates, findTemplate, templateRecord } from '../domain/templates.js';
import { notFound } from '../http/errors.js';
import { asBody } from '../http/validate.js';
import { announceNewServer, readServerName } from './servers.js';

type TemplateParams = { Params: { templateCode: string } };

const missing = () => notFound('templates.not_found', 'The template could not be found.');

/** The built-in server templates and making a server from one. */
export function registerTemplateRoutes(app: FastifyInstance, ctx: AppContext): void {
  app.get('/templates', async () => builtInTemplates().map(templateRecord));

  app.get<TemplateParams>('/templates/:templateCode', async (request) => {
    const template = findTemplate(request.params.templateCode);
    if (!template) throw missing();
    return templateRecord(template);
  });

  app.post<TemplateParams>('/templates/:templateCode/apply', async (request) => {
    const template = findTemplate(request.params.templateCode);
    if (!template) throw missing();
    const name = readServerName(asBody(request.body).serverName);
    const serverId = createServer(ctx.db, request.auth.userId, name, template.layout);
    announceNewServer(ctx, request.auth.userId, serverId, 'ServerCreated');
    const a = requireServerAccess(ctx.db, serverId, request.auth.userId);
    return serverRecord(ctx.db, a.server, a.permissions);
  });
}
