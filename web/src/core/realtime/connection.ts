/**
 * The one connection to the chat hub: start (shared by concurrent callers), automatic reconnect,
 * restart and stop; the hub groups the client wants; typing announcements; the latency probe.
 * Nothing else holds the connection. Hub calls that fail pass their error to the caller; the state
 * of the connection itself is reported only through the connection store.
 */
import {
  HubConnectionBuilder,
  HubConnectionState,
  LogLevel,
  type HubConnection,
  type IHttpConnectionOptions,
} from '@microsoft/signalr';
import { endpoints } from '../config';
import { getAccessToken, refreshSession } from '../session/tokenRefresh';
import { ownUserId } from '../session/authStore';
import { readAccessToken } from '../session/sessionPersistence';
import { useConnectionStore } from './connectionStore';
import { registerHubEvents } from './events';
import { createGroupReconciler, GroupBook, type GroupMethod } from './groups';
import { createLatencyProbe } from './latency';
import { reconnectPolicy } from './reconnectPolicy';
import { resync } from './resync';
import {
  showOwnEntries as showOwnPresence,
  writeBackAfterConnect,
  type OwnEntriesPhase,
} from '../presence/presenceOperations';
import { createTypingIndicators } from './typing';

/** The hub connection (and its start check) wants a token valid this long. */
const HUB_TOKEN_MIN_VALIDITY_SECONDS = 60;
/** A restart goes ahead with a token valid at least this long. */
const RESTART_TOKEN_MIN_VALIDITY_SECONDS = 30;

interface HubState {
  connection: HubConnection | null;
  /** The start in progress, shared by concurrent callers. */
  startPromise: Promise<void> | null;
}

const hub: HubState = { connection: null, startPromise: null };
const groups = new GroupBook();
/** Extra transport options; tests put a scripted transport here. */
let transportOptions: Partial<IHttpConnectionOptions> = {};

const store = () => useConnectionStore.getState();
const isConnected = () => hub.connection?.state === HubConnectionState.Connected;

function currentConnection(): HubConnection {
  if (!hub.connection) throw new Error('the hub is not connected');
  return hub.connection;
}

const reconcileGroups = createGroupReconciler({
  book: groups,
  isConnected,
  invoke: (method: GroupMethod, id: string) => currentConnection().invoke(method, id),
});

const latency = createLatencyProbe({
  isConnected,
  ping: () => currentConnection().invoke('Ping'),
  report: (ms) => store().setLatency(ms),
});

const typingIndicators = createTypingIndicators(() => store());

function showOwnEntries(phase: OwnEntriesPhase): void {
  const me = ownUserId();
  if (me) showOwnPresence(me, phase);
}

function writePresenceBack(): void {
  const me = ownUserId();
  if (!me) return;
  writeBackAfterConnect(me).catch((error: unknown) => console.warn('[signalr] presence write-back failed', error));
}

const openLists = () => ({ channelId: groups.desired.channelId, conversationId: groups.desired.conversationId });

function isAuthorizationFailure(error: unknown): boolean {
  const message = error instanceof Error ? error.message : String(error);
  return message.includes('Unauthorized') || message.includes("Status code '401'");
}

function buildConnection(): HubConnection {
  const connection = new HubConnectionBuilder()
    .withUrl(endpoints.chatHubUrl, {
      ...transportOptions,
      accessTokenFactory: async () =>
        (await getAccessToken({ minValiditySeconds: HUB_TOKEN_MIN_VALIDITY_SECONDS })) ?? '',
    })
    .withAutomaticReconnect(reconnectPolicy)
    .configureLogging(LogLevel.Warning)
    .build();

  registerHubEvents(connection, { hub: { leaveChannel, leaveServer }, typing: typingIndicators });

  // A replaced connection may still report its end; only the current one speaks for the hub.
  connection.onreconnecting(() => {
    if (hub.connection !== connection) return;
    latency.cancel();
    store().setStatus('connecting');
    store().setLatency(null);
    showOwnEntries('connecting');
  });
  connection.onreconnected(() => {
    if (hub.connection !== connection) return;
    void afterReconnect(connection);
  });
  connection.onclose((error) => {
    if (hub.connection !== connection) return;
    groups.clearJoined();
    latency.cancel();
    store().setStatus('disconnected');
    store().setLatency(null);
    showOwnEntries('offline');
    // The hub closed for authorisation (the session was revoked): ask the service now, whose
    // refusal signs out, rather than at the next call.
    if (error && isAuthorizationFailure(error)) void refreshSession();
  });
  return connection;
}

async function afterReconnect(connection: HubConnection): Promise<void> {
  // The hub forgot every group with the old transport.
  groups.clearJoined();
  store().setStatus('connected');
  writePresenceBack();
  try {
    await Promise.all([reconcileGroups(), latency.restart()]);
  } catch (error) {
    if (hub.connection !== connection) return;
    console.warn('[signalr] rejoining the groups after a reconnect failed', error);
    store().setStatus('error');
    store().setLatency(null);
    return;
  }
  if (hub.connection === connection) await resync(openLists());
}

async function connectOnce(connection: HubConnection, isRestart: boolean): Promise<void> {
  store().setStatus('connecting');
  await connection.start();
  if (hub.connection !== connection) return;
  store().setStatus('connected');
  void latency.restart();
  writePresenceBack();
  await reconcileGroups();
  if (isRestart && hub.connection === connection) await resync(openLists());
}

async function runStart(connection: HubConnection, isRestart: boolean): Promise<void> {
  const failed = (status: 'error' | 'disconnected', error: unknown) => {
    // A start overtaken by a stop or restart leaves the store to whatever replaced it.
    if (hub.connection !== connection) return;
    console.warn('[signalr] the hub connection could not start', error);
    store().setStatus(status);
    store().setLatency(null);
  };
  try {
    await connectOnce(connection, isRestart);
    return;
  } catch (error) {
    if (!isAuthorizationFailure(error)) return failed('error', error);
    const renewed = await refreshSession();
    if (!renewed) return failed('disconnected', error);
  }
  // Exactly one more try with the renewed token.
  try {
    await connectOnce(connection, isRestart);
  } catch (error) {
    failed(isAuthorizationFailure(error) ? 'disconnected' : 'error', error);
  }
}

/** Forgets the connection and stops it; the desired groups survive when asked. */
function stopInternal({ keepDesiredGroups }: { keepDesiredGroups: boolean }): Promise<void> {
  groups.clearJoined();
  latency.cancel();
  store().setLatency(null);
  if (!keepDesiredGroups) groups.clearDesired();
  const connection = hub.connection;
  hub.connection = null;
  hub.startPromise = null;
  if (!connection || connection.state === HubConnectionState.Disconnected) return Promise.resolve();
  return connection
    .stop()
    .catch((error: unknown) => console.warn('[signalr] stopping the hub connection failed', error));
}

export async function startSignalR(): Promise<void> {
  const token = await getAccessToken({ minValiditySeconds: HUB_TOKEN_MIN_VALIDITY_SECONDS });
  if (!token) {
    store().setStatus('disconnected');
    store().setLatency(null);
    return;
  }
  if (isConnected()) return reconcileGroups();
  if (hub.startPromise) return hub.startPromise;

  void stopInternal({ keepDesiredGroups: true });
  const connection = buildConnection();
  hub.connection = connection;
  const isRestart = store().hasConnectedOnce;
  const start = runStart(connection, isRestart).finally(() => {
    if (hub.startPromise === start) hub.startPromise = null;
  });
  hub.startPromise = start;
  return start;
}

export async function stopSignalR(): Promise<void> {
  const stopped = stopInternal({ keepDesiredGroups: false });
  store().setStatus('disconnected');
  store().setLatency(null);
  showOwnEntries('offline');
  await stopped;
}

export async function restartSignalR(): Promise<void> {
  const token = await getAccessToken({ minValiditySeconds: RESTART_TOKEN_MIN_VALIDITY_SECONDS });
  if (!token) return stopSignalR();
  await stopInternal({ keepDesiredGroups: true });
  await startSignalR();
}

/** After a change of the desired groups: connect when needed, else reconcile. */
async function applyDesiredGroups(): Promise<void> {
  if (!readAccessToken()) return;
  const connection = hub.connection;
  if (!connection || connection.state === HubConnectionState.Disconnected) return startSignalR();
  return reconcileGroups();
}

/**
 * After a group was dropped. Reconciling even when the group is not recorded as joined yet matters:
 * its join may still be on the wire, and the queued run then leaves it again.
 */
async function reconcileIfConnected(): Promise<void> {
  if (isConnected()) await reconcileGroups();
}

export async function joinServer(serverId: string): Promise<void> {
  groups.desired.serverIds = new Set(groups.desired.serverIds).add(serverId);
  await applyDesiredGroups();
}

export async function leaveServer(serverId: string): Promise<void> {
  const desired = new Set(groups.desired.serverIds);
  desired.delete(serverId);
  groups.desired.serverIds = desired;
  const connection = hub.connection;
  if (!connection || connection.state === HubConnectionState.Disconnected) {
    groups.record({ method: 'LeaveServer', id: serverId });
    return;
  }
  await reconcileGroups();
}

/** There is one channel slot: a thread panel takes it over from the channel view. */
export async function joinChannel(channelId: string): Promise<void> {
  groups.desired.channelId = channelId;
  await applyDesiredGroups();
}

export async function leaveChannel(channelId: string): Promise<void> {
  if (groups.desired.channelId === channelId) groups.desired.channelId = null;
  await reconcileIfConnected();
}

export async function joinConversation(conversationId: string): Promise<void> {
  groups.desired.conversationId = conversationId;
  await applyDesiredGroups();
}

export async function leaveConversation(conversationId: string): Promise<void> {
  if (groups.desired.conversationId === conversationId) groups.desired.conversationId = null;
  await reconcileIfConnected();
}

/** Announces typing in a channel or thread; nothing is sent while the connection is down. */
export async function sendTyping(channelId: string): Promise<void> {
  if (isConnected()) await currentConnection().invoke('StartTyping', channelId);
}

export async function sendConversationTyping(conversationId: string): Promise<void> {
  if (isConnected()) await currentConnection().invoke('StartConversationTyping', conversationId);
}

/** The groups as the hub has confirmed them (for views and tests; a copy). */
export function joinedGroups(): { serverIds: string[]; channelId: string | null; conversationId: string | null } {
  return {
    serverIds: [...groups.joined.serverIds],
    channelId: groups.joined.channelId,
    conversationId: groups.joined.conversationId,
  };
}

/** Test hook: transport options for every connection built from now on. */
export function setHubTransportOptionsForTests(options: Partial<IHttpConnectionOptions>): void {
  transportOptions = options;
}

/** Test hook: forget everything without touching the store. */
export async function resetHubForTests(): Promise<void> {
  await stopInternal({ keepDesiredGroups: false });
  typingIndicators.cancelAll();
}
