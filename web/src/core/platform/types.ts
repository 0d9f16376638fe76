/** Stops a subscription; calling it twice is harmless. */
export type Unlisten = () => void;

/** Payload of the shell's `window:resized` event. */
export interface WindowSize {
  width: number;
  height: number;
}

/** The main window as the title bar and the notification code see it. */
export interface WindowControls {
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

/**
 * Everything the client needs from its host. The desktop shell implements it over the
 * invoke bridge; a plain browser gets fallbacks so the same code runs in both.
 */
export interface Platform {
  readonly kind: 'desktop' | 'browser';
  /** Calls a shell command or service operation; rejects with the shell's error text. */
  invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T>;
  /** Subscribes to a shell event. */
  listen<T = unknown>(event: string, handler: (payload: T) => void): Promise<Unlisten>;
  readonly window: WindowControls;
  readonly app: AppInfo;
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
