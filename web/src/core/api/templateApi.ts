import { http, ignore, path } from './request';
import type { ServerTemplate } from './types';

export const templateApi = {
  listBuiltIn: () => http.get<ServerTemplate[]>('/templates'),
  get: (templateCode: string) => http.get<ServerTemplate>(path`/templates/${templateCode}`),
  createFromServer: (serverId: string, template: Record<string, unknown>) =>
    http.post<ServerTemplate>(path`/servers/${serverId}/template`, template),
  /** The caller reloads the server list afterwards. */
  apply: (templateCode: string, serverName: string) =>
    http.post(path`/templates/${templateCode}/apply`, { serverName }).then(ignore),
};
