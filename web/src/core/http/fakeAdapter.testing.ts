/**
 * A stand-in for the network under an axios client: answers requests from a handler and settles
 * them the way axios's own adapters do (statuses outside `validateStatus` reject with AxiosError).
 */
import { AxiosError, type AxiosAdapter, type AxiosResponse, type InternalAxiosRequestConfig } from 'axios';

export interface FakeAnswer {
  status: number;
  data?: unknown;
}

export type FakeHandler = (
  request: InternalAxiosRequestConfig,
) => FakeAnswer | 'network-error' | Promise<FakeAnswer | 'network-error'>;

export interface FakeAdapter {
  adapter: AxiosAdapter;
  requests: InternalAxiosRequestConfig[];
}

export function fakeAdapter(handler: FakeHandler): FakeAdapter {
  const requests: InternalAxiosRequestConfig[] = [];
  const adapter: AxiosAdapter = async (config) => {
    requests.push(config);
    const answer = await handler(config);
    if (answer === 'network-error') throw new AxiosError('Network Error', AxiosError.ERR_NETWORK, config, {});
    const response: AxiosResponse = {
      data: answer.data ?? null,
      status: answer.status,
      statusText: String(answer.status),
      headers: {},
      config,
    };
    const validate = config.validateStatus ?? ((status: number) => status >= 200 && status < 300);
    if (validate(answer.status)) return response;
    throw new AxiosError(
      `Request failed with status code ${answer.status}`,
      AxiosError.ERR_BAD_RESPONSE,
      config,
      {},
      response,
    );
  };
  return { adapter, requests };
}

/** A JWT whose `exp` lies `secondsFromNow` ahead (the signature is never checked by the client). */
export function jwtExpiringIn(secondsFromNow: number, label = 'token'): string {
  const encode = (value: object) =>
    btoa(JSON.stringify(value)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  const exp = Math.floor(Date.now() / 1000) + secondsFromNow;
  return `${encode({ alg: 'HS256', typ: 'JWT' })}.${encode({ sub: label, exp })}.sig-${label}`;
}

export const bearerOf = (request: InternalAxiosRequestConfig): string | undefined =>
  request.headers?.get?.('Authorization')?.toString();
