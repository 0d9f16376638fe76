import { endpoints, resolveApiHost } from './config';

const page = (url: string) => {
  const u = new URL(url);
  return { protocol: u.protocol, hostname: u.hostname, origin: u.origin };
};

describe('endpoints', () => {
  it('derive every URL from the API host', () => {
    expect(endpoints.restBase).toBe(`${endpoints.apiHost}/api`);
    expect(endpoints.chatHubUrl).toBe(`${endpoints.apiHost}/hubs/chat`);
    expect(endpoints.gameHubUrl).toBe(`${endpoints.apiHost}/hubs/game`);
    expect(endpoints.apiHost.endsWith('/')).toBe(false);
  });
});

describe('resolveApiHost', () => {
  const baked = 'http://127.0.0.1:5280/';

  it.each([
    ['http://127.0.0.1:5173/', 'http://127.0.0.1:5173'],
    ['http://localhost:5173/index.html', 'http://localhost:5173'],
    ['http://LOCALHOST:8080/', 'http://localhost:8080'],
    ['https://[::1]:4173/', 'https://[::1]:4173'],
    ['http://127.0.0.1:5280/', 'http://127.0.0.1:5280'],
  ])('a local build on the loopback page %s uses the page origin', (url, expected) => {
    expect(resolveApiHost('local', baked, page(url))).toBe(expected);
  });

  it.each([
    ['korvath-app://app/index.html'],
    ['http://192.168.1.10:5173/'],
    ['http://127.0.0.2:5173/'],
    ['http://localhost.example.com/'],
    ['file:///tmp/index.html'],
  ])('a local build on %s keeps the baked host', (url) => {
    expect(resolveApiHost('local', baked, page(url))).toBe('http://127.0.0.1:5280');
  });

  it('a production build always keeps the baked host', () => {
    expect(resolveApiHost('production', 'https://api.korvath.app', page('http://127.0.0.1:5173/'))).toBe(
      'https://api.korvath.app',
    );
    expect(resolveApiHost('local', baked, undefined)).toBe('http://127.0.0.1:5280');
  });
});
