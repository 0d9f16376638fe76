export { formatBytes } from './formatBytes';
export { StartupUpdateScreen } from './StartupUpdateScreen';
export { useStartupUpdateGate, type StartupUpdateGate } from './useStartupUpdateGate';
export type { StartupUpdateState, StartupUpdatePhase } from './startupUpdateState';
export {
  checkForUpdatesFromSettings,
  currentVersionText,
  installUpdateFromSettings,
  releaseSummary,
  useSettingsUpdateStore,
} from './settingsUpdates';
