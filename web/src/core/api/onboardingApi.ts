import { http, ignore, path } from './request';
import type { Onboarding } from './types';

export const onboardingApi = {
  get: (serverId: string) => http.get<Onboarding>(path`/servers/${serverId}/onboarding`),
  upsert: (serverId: string, onboarding: Record<string, unknown>) =>
    http.put<Onboarding>(path`/servers/${serverId}/onboarding`, onboarding),
  complete: (serverId: string, acceptRules: boolean, selectedOptionIds: string[]) =>
    http.post(path`/servers/${serverId}/onboarding/complete`, { acceptRules, selectedOptionIds }).then(ignore),
};
