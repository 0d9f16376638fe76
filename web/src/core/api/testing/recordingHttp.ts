import axios, { AxiosHeaders, type AxiosAdapter, type InternalAxiosRequestConfig } from 'axios';

/** One request as it left the client. */
export interface RecordedRequest {
  method: string;
  url: string;
  body: unknown;
  headers: Record<string, unknown>;
  signal?: unknown;
}

export interface ScriptedAnswer {
  status?: number;
  data?: unknown;
}

type Responder = (request: RecordedRequest) => ScriptedAnswer | Promise<ScriptedAnswer>;

/**
 * An axios instance that answers from a script instead of the network, so a test sees exactly what
 * the client sent (method, URL with query, JSON body, headers) and axios' own error handling stays real.
 */
export function createRecordingHttp() {
  const requests: RecordedRequest[] = [];
  let responder: Responder = () => ({ status: 200, data: {} });

  const adapter: AxiosAdapter = async (config: InternalAxiosRequestConfig) => {
    const request: RecordedRequest = {
      method: (config.method ?? 'get').toUpperCase(),
      url: config.url ?? '',
      body: typeof config.data === 'string' && config.data ? JSON.parse(config.data) : config.data,
      headers: AxiosHeaders.from(config.headers).toJSON(),
      signal: config.signal,
    };
    requests.push(request);
    if (config.signal && (config.signal as AbortSignal).aborted) throw new axios.CanceledError('canceled');
    const answer = await responder(request);
    const response = {
      data: answer.data,
      status: answer.status ?? 200,
      statusText: '',
      headers: {},
      config,
      request: {},
    };
    const validate = config.validateStatus ?? ((s: number) => s >= 200 && s < 300);
    if (!validate(response.status)) {
      throw new axios.AxiosError(`status ${response.status}`, 'ERR_BAD_RESPONSE', config, {}, response);
    }
    return response;
  };

  return {
    instance: axios.create({ adapter, headers: { 'Content-Type': 'application/json' } }),
    requests,
    respondWith(next: Responder) {
      responder = next;
    },
    last(): RecordedRequest {
      return requests[requests.length - 1];
    },
    clear() {
      requests.length = 0;
      responder = () => ({ status: 200, data: {} });
    },
  };
}

/** Shared by a test file and its `vi.mock('../http/apiClient')` factory. */
export const recordingApi = createRecordingHttp();
/** Stands in for the interceptor-free client that the token refresh uses. */
export const recordingPlainHttp = createRecordingHttp();
