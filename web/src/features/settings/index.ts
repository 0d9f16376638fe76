export { UserSettingsDialog } from './UserSettingsDialog';
export type { UserSettingsPage } from './settingsPages';
export { SettingSwitch } from './SettingSwitch';
