/**
 * A scripted chat hub under the real SignalR client: negotiation and the transport are replaced,
 * everything above them (handshake, invocations, reconnect, time-outs) is the library's own code.
 */
import {
  HttpClient,
  HttpError,
  HttpResponse,
  type HttpRequest,
  type IHttpConnectionOptions,
  type ITransport,
  TransferFormat,
} from '@microsoft/signalr';

const RS = '\u001e';

type MethodHandler = (args: unknown[]) => unknown;

export class FakeHub {
  /** `Date.now()` of every transport connect attempt, accepted or not. */
  readonly connectAttempts: number[] = [];
  /** Every hub method invoked by the client, in order. */
  readonly invocations: Array<{ target: string; args: unknown[] }> = [];
  /** Groups the hub holds for the client, as its Join/Leave calls left them. */
  readonly groups = new Set<string>();
  /** Refuse transport connects (the service is unreachable). */
  refuse = false;
  /** Answer negotiation with 401 this many more times. */
  unauthorizedNegotiations = 0;
  readonly methods: Record<string, MethodHandler> = {};
  private readonly transport = new FakeTransport(this);
  private readonly http = new FakeHttpClient(this);

  options(): Partial<IHttpConnectionOptions> {
    return { httpClient: this.http, transport: this.transport };
  }

  /** The transport breaks without a close message (network loss). */
  drop(): void {
    this.transport.lose(new Error('WebSocket closed with status code: 1006 ().'));
  }

  /** The hub closes the connection with an error and no reconnect (the service ended the session). */
  closeWithError(error: string): void {
    this.transport.deliver(JSON.stringify({ type: 7, error }) + RS);
  }

  /** Sends an event to the client. */
  emit(target: string, payload: unknown): void {
    this.transport.deliver(JSON.stringify({ type: 1, target, arguments: [payload] }) + RS);
  }

  calls(target: string): unknown[][] {
    return this.invocations.filter((i) => i.target === target).map((i) => i.args);
  }

  /** Runs an invocation the way the service would: group bookkeeping, then any scripted answer. */
  async invoke(target: string, args: unknown[]): Promise<unknown> {
    this.invocations.push({ target, args });
    const scripted = this.methods[target];
    const result = scripted ? await scripted(args) : null;
    const id = String(args[0]);
    const kind = target.replace(/^(Join|Leave)/, '');
    if (target.startsWith('Join')) this.groups.add(`${kind}:${id}`);
    if (target.startsWith('Leave')) this.groups.delete(`${kind}:${id}`);
    return result;
  }

  negotiate(): HttpResponse {
    if (this.unauthorizedNegotiations > 0) {
      this.unauthorizedNegotiations -= 1;
      throw new HttpError('Unauthorized', 401);
    }
    const body = { negotiateVersion: 1, connectionId: 'c1', connectionToken: 't1', availableTransports: [] };
    return new HttpResponse(200, 'OK', JSON.stringify(body));
  }
}

class FakeHttpClient extends HttpClient {
  constructor(private readonly hub: FakeHub) {
    super();
  }

  async send(request: HttpRequest): Promise<HttpResponse> {
    if (!request.url?.includes('/negotiate')) return new HttpResponse(404, 'Not Found', '');
    return this.hub.negotiate();
  }
}

class FakeTransport implements ITransport {
  onreceive: ((data: string | ArrayBuffer) => void) | null = null;
  onclose: ((error?: Error) => void) | null = null;
  private open = false;
  private handshaken = false;

  constructor(private readonly hub: FakeHub) {}

  async connect(_url: string, _format: TransferFormat): Promise<void> {
    this.hub.connectAttempts.push(Date.now());
    if (this.hub.refuse) throw new Error('WebSocket failed to connect.');
    this.open = true;
    this.handshaken = false;
    // A new transport starts without groups, as the real hub does.
    this.hub.groups.clear();
  }

  async send(data: unknown): Promise<void> {
    if (!this.open) throw new Error('not connected');
    for (const record of String(data).split(RS).filter(Boolean)) {
      const message = JSON.parse(record) as {
        type?: number;
        invocationId?: string;
        target?: string;
        arguments?: unknown[];
      };
      if (!this.handshaken) {
        this.handshaken = true;
        this.deliver('{}' + RS);
        continue;
      }
      if (message.type !== 1 || !message.target) continue;
      void this.answer(message.invocationId, message.target, message.arguments ?? []);
    }
  }

  private async answer(invocationId: string | undefined, target: string, args: unknown[]): Promise<void> {
    let reply: object;
    try {
      const result = await this.hub.invoke(target, args);
      reply = { type: 3, invocationId, result };
    } catch (error) {
      reply = { type: 3, invocationId, error: (error as Error).message };
    }
    if (invocationId !== undefined && this.open) this.deliver(JSON.stringify(reply) + RS);
  }

  deliver(text: string): void {
    queueMicrotask(() => {
      if (this.open) this.onreceive?.(text);
    });
  }

  lose(error: Error): void {
    if (!this.open) return;
    this.open = false;
    this.hub.groups.clear();
    this.onclose?.(error);
  }

  async stop(): Promise<void> {
    if (!this.open) return;
    this.open = false;
    this.onclose?.();
  }
}
