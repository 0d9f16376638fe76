import { endpoints } from './config';

describe('endpoints', () => {
  it('derive every URL from the API host', () => {
    expect(endpoints.restBase).toBe(`${endpoints.apiHost}/api`);
    expect(endpoints.chatHubUrl).toBe(`${endpoints.apiHost}/hubs/chat`);
    expect(endpoints.apiHost.endsWith('/')).toBe(false);
  });
});
