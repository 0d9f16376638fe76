/** The quick switcher (Ctrl+K): jump to a server, channel or conversation by name. */
export { QuickSwitcher, useQuickSwitcherShortcut } from './QuickSwitcher';
