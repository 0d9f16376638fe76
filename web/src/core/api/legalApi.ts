import { http } from './request';
import type { LegalDocument } from './types';

export const legalApi = {
  getCatalog: () => http.get<{ documents: LegalDocument[] }>('/legal/catalog'),
};
