import { http, path } from './request';
import type {
  CategoryNotificationPreference,
  NotificationLevel,
  ServerNotificationPreference,
  ServerNotificationPreferences,
} from './types';

export const notificationPreferenceApi = {
  getForServer: (serverId: string) =>
    http.get<ServerNotificationPreferences>(path`/servers/${serverId}/notification-preferences`),
  /** The service replaces the whole record, so the change is merged over the loaded one. */
  setForServer: (
    serverId: string,
    loaded: ServerNotificationPreference,
    change: Partial<ServerNotificationPreference>,
  ) => {
    const next = { ...loaded, ...change };
    return http.put<ServerNotificationPreference>(path`/servers/${serverId}/notification-preferences`, {
      level: next.level,
      suppressEveryone: next.suppressEveryone,
      suppressRoleMentions: next.suppressRoleMentions,
      mutedUntil: next.mutedUntil ?? null,
    });
  },
  setForCategory: (serverId: string, categoryId: string, level: NotificationLevel) =>
    http.put<CategoryNotificationPreference>(
      path`/servers/${serverId}/categories/${categoryId}/notification-preferences`,
      { level, mutedUntil: null },
    ),
};
