import { createDesktopShortcuts } from './desktopShortcuts';
import { readFileAsBase64 } from './fileBase64';
import type { AppUpdateInfo, KorvathBridge, Platform, Unlisten, WindowControls, WindowSize } from './types';

/** The bridge rejects with one string; callers get an Error carrying that text. */
function asError(reason: unknown): Error {
  if (reason instanceof Error) return reason;
  return new Error(typeof reason === 'string' ? reason : String(reason));
}

/** A shell built without a command answers like this. */
const isMissingCommand = (error: Error): boolean =>
  error.message.startsWith('not available in this build') || error.message.startsWith('unknown command');

const asStrings = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : [];

/** The platform inside the desktop shell: every operation is a command or an event of its bridge. */
export function createDesktopPlatform(bridge: KorvathBridge): Platform {
  const invoke = async <T = unknown>(command: string, args?: Record<string, unknown>): Promise<T> => {
    try {
      return (await bridge.invoke(command, args ?? {})) as T;
    } catch (reason) {
      throw asError(reason);
    }
  };

  const listen = async <T = unknown>(event: string, handler: (payload: T) => void): Promise<Unlisten> => {
    const unlisten = await bridge.listen(event, (payload) => handler(payload as T));
    let active = true;
    return () => {
      if (!active) return;
      active = false;
      unlisten();
    };
  };

  const call = (command: string) => async (): Promise<void> => {
    await invoke(command);
  };
  const read = (command: string) => async (): Promise<boolean> => (await invoke<unknown>(command)) === true;

  const windowControls: WindowControls = {
    isAppWindow: true,
    isMaximized: read('window:is_maximized'),
    isMinimized: read('window:is_minimized'),
    isVisible: read('window:is_visible'),
    isFocused: read('window:is_focused'),
    isFullscreen: read('window:is_fullscreen'),
    toggleMaximize: call('window:toggle_maximize'),
    minimize: call('window:minimize'),
    unminimize: call('window:unminimize'),
    show: call('window:show'),
    setFocus: call('window:set_focus'),
    close: call('window:close'),
    startDragging: call('window:start_dragging'),
    requestUserAttention: call('window:request_user_attention'),
    title: async () => String((await invoke<unknown>('window:title')) ?? ''),
    onResized: (handler) => listen<WindowSize>('window:resized', handler),
  };

  return {
    kind: 'desktop',
    window: windowControls,
    app: {
      name: async () => String(await invoke<unknown>('app:name')),
      version: async () => String(await invoke<unknown>('app:version')),
    },
    credentials: {
      get: async (key) => {
        const value = await invoke<unknown>('credential_get', { key });
        return typeof value === 'string' ? value : null;
      },
      set: async (key, value) => {
        await invoke('credential_set', { key, value });
      },
      delete: async (key) => {
        await invoke('credential_delete', { key });
      },
    },
    updater: {
      available: true,
      check: async () => (await invoke<AppUpdateInfo | null>('check_for_app_update')) ?? null,
      install: call('install_app_update'),
      onProgress: (handler) => listen('korvath://updater-progress', handler),
    },
    shortcuts: createDesktopShortcuts({ invoke, listen }),
    autostart: {
      isEnabled: read('autostart:is_enabled'),
      setEnabled: async (enabled) => {
        await invoke(enabled ? 'autostart:enable' : 'autostart:disable');
      },
    },
    notifications: {
      available: true,
      isPermissionGranted: read('notification:is_permission_granted'),
      requestPermission: async () => {
        const answer = await invoke<unknown>('notification:request_permission');
        return answer === 'granted' || answer === 'denied' ? answer : 'default';
      },
      registerActionTypes: async (types) => {
        await invoke('notification:register_action_types', { types });
      },
      notify: async ({ title, body, extra, actionTypeId }) => {
        await invoke('notification:notify', {
          title,
          body,
          autoCancel: true,
          extra,
          ...(actionTypeId ? { actionTypeId } : {}),
        });
      },
      onAction: (handler) =>
        listen<unknown>('notification:action', (payload) =>
          handler(payload !== null && typeof payload === 'object' ? payload : {}),
        ),
    },
    openExternal: async (url) => {
      await invoke('open_external_url', { url });
    },
    download: {
      asksWhereToSave: true,
      // The shell asks where to save, then downloads there; no path means the user cancelled.
      save: async (url, fileName) => {
        const path = await invoke<unknown>('download_attachment_to_path', { url, fileName });
        return typeof path === 'string' ? 'saved' : 'cancelled';
      },
    },
    upload: {
      presignedPost: async ({ url, fields, file }) => {
        const fileBase64 = await readFileAsBase64(file);
        try {
          await invoke('upload_presigned_post', { url, fields, fileName: file.name, fileBase64 });
          return 'uploaded';
        } catch (error) {
          if (isMissingCommand(error as Error)) return 'unsupported';
          throw error;
        }
      },
    },
    tray: {
      sync: async ({ isAuthenticated, presencePreference, language }) => {
        await invoke('sync_tray_menu_state', { isAuthenticated, presencePreference, language });
      },
      onAction: (handler) => listen('korvath://tray-action', handler),
    },
    deepLinks: {
      startupLinks: async () => asStrings(await invoke<unknown>('deep_link:get_current')),
      onNewLinks: (handler) => listen<unknown>('deep_link:new_url', (links) => handler(asStrings(links))),
    },
  };
}
