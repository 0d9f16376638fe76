import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  call,
  createServerWithChannel,
  joinServer,
  register,
  startTestServer,
  type Account,
  type TestServer,
} from './helpers.js';

describe('reporting a message', () => {
  let server: TestServer;
  let author: Account, reader: Account, outsider: Account;
  const scopes: { name: string; base: string }[] = [];

  before(async () => {
    server = await startTestServer();
    [author, reader, outsider] = await Promise.all(['writer', 'witness', 'passerby'].map((n) => register(server, n)));
    const { serverId, channelId } = await createServerWithChannel(server, author);
    await joinServer(server, author, reader, serverId);
    const conversation = await call(server, 'POST', `/conversations/direct/${reader.id}`, {
      token: author.accessToken,
    });
    scopes.push(
      { name: 'channel', base: `/channels/${channelId}` },
      { name: 'conversation', base: `/conversations/${conversation.body.id}` },
    );
  });
  after(() => server.close());

  test('a report is taken once, from someone who sees the message and did not write it', async () => {
    for (const { name, base } of scopes) {
      const posted = await call(server, 'POST', `${base}/messages`, {
        token: author.accessToken,
        body: { content: `report me (${name})` },
      });
      const report = (who: Account, body: unknown = {}) =>
        call(server, 'POST', `${base}/messages/${posted.body.id}/report`, { token: who.accessToken, body });
      const cases: [string, Account, unknown, number, string | undefined][] = [
        ['outsider', outsider, {}, 404, undefined],
        ['own message', author, {}, 400, 'messages.self_report_forbidden'],
        ['reason not text', reader, { reason: 5 }, 400, 'common.request_invalid'],
        ['reason too long', reader, { reason: 'x'.repeat(501) }, 400, 'messages.report_reason_too_long'],
        ['first report', reader, { reason: `  ${'x'.repeat(500)}  ` }, 204, undefined],
        ['second report', reader, {}, 409, 'messages.report_already_exists'],
      ];
      for (const [label, who, body, status, code] of cases) {
        const result = await report(who, body);
        assert.equal(result.status, status, `${name}: ${label}`);
        if (code) assert.equal(result.body.code, code, `${name}: ${label}`);
      }
      assert.equal(
        (await call(server, 'DELETE', `${base}/messages/${posted.body.id}`, { token: author.accessToken })).status,
        204,
      );
      const gone = await report(reader);
      assert.equal(gone.status, 404, `${name}: deleted message`);
      assert.equal(gone.body.code, 'messages.message_not_found', `${name}: deleted message`);
    }
  });
});
