import axios from 'axios';
import { endpoints } from '../config';

/**
 * A client for the REST base without the session's interceptors: the token refresh goes through
 * it, so it carries no bearer token and a 401 on it never starts another refresh.
 */
export const plainHttp = axios.create({
  baseURL: endpoints.restBase,
  headers: { 'Content-Type': 'application/json' },
});
