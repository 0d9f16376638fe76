export const USER_SETTINGS_PAGES = ['profile', 'server', 'audio', 'security', 'app'] as const;
export type UserSettingsPage = (typeof USER_SETTINGS_PAGES)[number];

/** The page to show: the server page needs an active server, else the profile stands in. */
export function shownPage(page: UserSettingsPage, hasActiveServer: boolean): UserSettingsPage {
  return page === 'server' && !hasActiveServer ? 'profile' : page;
}

/** The sidebar's buttons: "Server" only while a server is active. */
export function pageButtons(hasActiveServer: boolean): UserSettingsPage[] {
  return USER_SETTINGS_PAGES.filter((page) => page !== 'server' || hasActiveServer);
}
