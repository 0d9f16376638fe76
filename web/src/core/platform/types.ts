/** Stops a subscription; calling it twice is harmless. */
export type Unlisten = () => void;

/** Payload of the window's resize event. */
export interface WindowSize {
  width: number;
  height: number;
}

/** The main window as the title bar and the notification code see it. */
export interface WindowControls {
  /**
   * True when the page fills the app's own window: the page's title bar drives it, and only the
   * host knows whether it is shown and focused (closing it only hides it). A browser tab has no
   * such window: its operations do nothing and the page's own visibility and focus are all there is.
   */
  readonly isAppWindow: boolean;
  isMaximized(): Promise<boolean>;
  isMinimized(): Promise<boolean>;
  isVisible(): Promise<boolean>;
  isFocused(): Promise<boolean>;
  isFullscreen(): Promise<boolean>;
  toggleMaximize(): Promise<void>;
  minimize(): Promise<void>;
  unminimize(): Promise<void>;
  show(): Promise<void>;
  setFocus(): Promise<void>;
  /** Hides the window inside the shell (the process keeps running). */
  close(): Promise<void>;
  /** Hands the pointer to the system so it moves the window. */
  startDragging(): Promise<void>;
  requestUserAttention(): Promise<void>;
  title(): Promise<string>;
  onResized(handler: (size: WindowSize) => void): Promise<Unlisten>;
}

/** What the client knows about the running build. */
export interface AppInfo {
  name(): Promise<string>;
  version(): Promise<string>;
}

/** The operating system's credential store, one secret per key. */
export interface Credentials {
  /** The stored value, or null when there is none. */
  get(key: string): Promise<string | null>;
  set(key: string, value: string): Promise<void>;
  delete(key: string): Promise<void>;
}

/** A newer release as the shell describes it. */
export interface AppUpdateInfo {
  version: string;
  currentVersion: string;
  notes: string | null;
  /** e.g. "2025-01-15 9:05:00.0 +00:00:00" */
  pubDate: string | null;
}

/** One report of the shell's download and installation. */
export interface AppUpdateProgressPayload {
  kind: 'started' | 'progress' | 'finished' | 'error' | string;
  version: string | null;
  contentLength: number | null;
  chunkLength: number | null;
  downloadedBytes: number | null;
}

export interface Updater {
  /** Whether this host installs releases at all (a browser tab gets new builds by reloading). */
  readonly available: boolean;
  /** The newer release, or null when this build is current. */
  check(): Promise<AppUpdateInfo | null>;
  /** Downloads, verifies and installs the newer release; on success the app restarts instead of returning. */
  install(): Promise<void>;
  /** Passes on each report of a running installation. */
  onProgress(handler: (payload: AppUpdateProgressPayload) => void): Promise<Unlisten>;
}

/** One key event of a registered shortcut, as the shell reports it. */
export interface ShortcutEvent {
  /** The accelerator text as it was registered. */
  shortcut: string;
  /** The shell's id of the registration. */
  id: number;
  state: 'Pressed' | 'Released';
}

export type ShortcutHandler = (event: ShortcutEvent) => void;

/** System-wide keyboard shortcuts, heard while the app is in the background too. */
export interface GlobalShortcuts {
  /**
   * Registers shortcuts; every press and release reaches `handler`. Registering a shortcut again
   * moves it to the new handler. Rejects when an accelerator does not parse or the system refuses
   * it (another application holds it).
   */
  register(accelerators: string | string[], handler: ShortcutHandler): Promise<void>;
  /** Gives shortcuts back; their events stop. */
  unregister(accelerators: string | string[]): Promise<void>;
  isRegistered(accelerator: string): Promise<boolean>;
}

/** Starting the app (hidden, in the tray) when the user logs in. */
export interface Autostart {
  isEnabled(): Promise<boolean>;
  /** Turns start at login on or off; rejects on any failure. */
  setEnabled(enabled: boolean): Promise<void>;
}

export type NotificationPermissionAnswer = 'granted' | 'denied' | 'default';

/** A kind of notification and the buttons it carries. */
export interface NotificationActionType {
  id: string;
  actions: Array<{ id: string; title: string; foreground: boolean }>;
}

export interface SystemNotification {
  title: string;
  body: string;
  /** Data the notification hands back when it is clicked (see `onAction`). */
  extra: unknown;
  /** Names a registered action type, whose buttons the notification then shows. */
  actionTypeId?: string;
}

/** A click on a notification or one of its buttons: which notification, which action, and its `extra`. */
export interface NotificationActionPayload {
  id?: unknown;
  actionId?: unknown;
  extra?: unknown;
}

/** The operating system's notifications. */
export interface SystemNotifications {
  /** Whether this host shows system notifications at all. */
  readonly available: boolean;
  isPermissionGranted(): Promise<boolean>;
  requestPermission(): Promise<NotificationPermissionAnswer>;
  registerActionTypes(types: NotificationActionType[]): Promise<void>;
  /** Shows a notification that goes away when it is clicked. */
  notify(notification: SystemNotification): Promise<void>;
  onAction(handler: (payload: NotificationActionPayload) => void): Promise<Unlisten>;
}

/** How saving a file ended: written where the user chose, the user cancelled, or the browser took the download over. */
export type SaveOutcome = 'saved' | 'cancelled' | 'started';

export interface Downloads {
  /** True when saving first asks the user where to put the file; a browser just downloads. */
  readonly asksWhereToSave: boolean;
  /** Saves the file at a web `url` as `fileName`; rejects with the host's text when the download or the write failed. */
  save(url: string, fileName: string): Promise<SaveOutcome>;
}

/** A pre-signed storage target: the form fields to post along with the file. */
export interface PresignedPost {
  url: string;
  fields: Record<string, string>;
  file: File;
}

export interface Uploads {
  /**
   * Posts the file and the signed fields to storage through the host. 'unsupported' when the host
   * has no uploader of its own (a browser, an older shell): the caller then posts the form itself.
   * Rejects when the file cannot be read or the host's upload failed.
   */
  presignedPost(post: PresignedPost): Promise<'uploaded' | 'unsupported'>;
}

/**
 * What the tray menu shows: whether someone is signed in, which presence is chosen, and the
 * interface language ("en" or "tr"), which the shell's own texts follow.
 */
export interface TrayMenuState {
  isAuthenticated: boolean;
  presencePreference: string;
  language: 'en' | 'tr';
}

/** The system tray icon's menu. */
export interface Tray {
  sync(state: TrayMenuState): Promise<void>;
  /** Passes on each choice made in the tray menu, as the host sends it. */
  onAction(handler: (payload: unknown) => void): Promise<Unlisten>;
}

/** `korvath:` links the operating system hands to the app. */
export interface DeepLinks {
  /** The links the app was started with. */
  startupLinks(): Promise<string[]>;
  /** Passes on the links of each later open request. */
  onNewLinks(handler: (links: string[]) => void): Promise<Unlisten>;
}

/**
 * Everything the client needs from its host. The desktop shell implements it over the
 * invoke bridge; a plain browser gets fallbacks so the same code runs in both.
 */
export interface Platform {
  readonly kind: 'desktop' | 'browser';
  readonly window: WindowControls;
  readonly app: AppInfo;
  readonly credentials: Credentials;
  readonly updater: Updater;
  readonly shortcuts: GlobalShortcuts;
  readonly autostart: Autostart;
  readonly notifications: SystemNotifications;
  /** Hands a web link to the user's browser. */
  openExternal(url: string): Promise<void>;
  readonly download: Downloads;
  readonly upload: Uploads;
  readonly tray: Tray;
  readonly deepLinks: DeepLinks;
}

/** The object the shell injects into the page before any script runs. */
export interface KorvathBridge {
  readonly version: number;
  invoke(command: string, args?: object): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
}

declare global {
  interface Window {
    __KORVATH_BRIDGE__?: KorvathBridge;
  }
}
