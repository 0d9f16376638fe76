import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  call,
  connectHub,
  createServerWithChannel,
  register,
  settle,
  startTestServer,
  type Account,
  type TestServer,
} from './helpers.js';

describe('development hub cut and empty JSON bodies', () => {
  let server: TestServer;
  let owner: Account;
  before(async () => {
    server = await startTestServer();
    owner = await register(server, 'cutter');
  });
  after(() => server.close());

  test('a body-less DELETE or POST that names a JSON content type is served', async () => {
    const { channelId } = await createServerWithChannel(server, owner);
    const posted = await call(server, 'POST', `/channels/${channelId}/messages`, {
      token: owner.accessToken,
      body: { content: 'bye' },
    });
    const removed = await call(server, 'DELETE', `/channels/${channelId}/messages/${posted.body.id}`, {
      token: owner.accessToken,
      headers: { 'Content-Type': 'application/json' },
    });
    assert.equal(removed.status, 204);
    const broken = await fetch(`${server.api}/channels/${channelId}/messages`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${owner.accessToken}`, 'Content-Type': 'application/json' },
      body: '{not json',
    });
    assert.equal(broken.status, 400);
  });

  test("a cut drops the user's connections and refuses new ones for the given time", async () => {
    const client = await connectHub(server, owner.accessToken);
    const closed = new Promise<Error | undefined>((resolve) => client.connection.onclose(resolve));
    const cut = await call(server, 'POST', '/dev/hub/cut', { body: { userId: owner.id, refuseReconnectMs: 400 } });
    assert.deepEqual(cut.body, { cut: 1 });
    assert.ok(await closed, 'the client sees a transport failure, not a clean close');
    await assert.rejects(connectHub(server, owner.accessToken), /503/);
    await settle(450);
    const again = await connectHub(server, owner.accessToken);
    await again.stop();

    const invalid = await call(server, 'POST', '/dev/hub/cut', { body: { userId: owner.id, refuseReconnectMs: -1 } });
    assert.equal(invalid.status, 400);
  });
});
