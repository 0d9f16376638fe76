import { installPageGuards } from './pageGuards';

export interface BootstrapSteps {
  /** Starts native notifications; awaited by nobody, a failure is only logged. */
  startNotifications?: () => Promise<void>;
  /** Renders the app root into the page. */
  mount: () => void;
}

/** What the main script does once, in this order: guards, notifications, mount. */
export function bootstrap({ startNotifications, mount }: BootstrapSteps, doc: Document = document): void {
  installPageGuards(doc);
  if (startNotifications) {
    // Started without waiting: the first screen must not depend on the notification service.
    const logFailure = (error: unknown) => console.error('[notifications] bootstrap failed', error);
    try {
      startNotifications().catch(logFailure);
    } catch (error) {
      logFailure(error);
    }
  }
  mount();
}
