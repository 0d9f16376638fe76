import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  call,
  connectHub,
  createServerWithChannel,
  joinServer,
  register,
  startTestServer,
  type Account,
  type TestServer,
} from './helpers.js';

describe('servers, structure and invites', () => {
  let server: TestServer;
  let owner: Account, member: Account;
  let serverId: string, channelId: string;

  before(async () => {
    server = await startTestServer();
    [owner, member] = await Promise.all([register(server, 'boss'), register(server, 'guest')]);
    ({ serverId, channelId } = await createServerWithChannel(server, owner, 'Guild'));
  });
  after(() => server.close());

  test('every call of the server snapshot answers a member', async () => {
    await joinServer(server, owner, member, serverId);
    const paths = [
      '',
      '/channels/categories',
      '/channels',
      '/members',
      '/members/directory?limit=120',
      '/read-states',
      '/roles',
      '/commands',
      '/voice-state',
    ];
    for (const path of paths) {
      const result = await call(server, 'GET', `/servers/${serverId}${path}`, { token: member.accessToken });
      assert.equal(result.status, 200, path);
    }
    const snapshot = await call(server, 'GET', `/servers/${serverId}`, { token: member.accessToken });
    assert.equal(snapshot.body.memberCount, 2);
    assert.ok(snapshot.body.currentUserPermissions.includes('SendMessages'));
    assert.ok(!snapshot.body.currentUserPermissions.includes('ManageChannelOrder'));
    const roles = (await call(server, 'GET', `/servers/${serverId}/roles`, { token: member.accessToken })).body;
    assert.equal(roles.filter((r: any) => r.isSystemDefault).length, 1);
    const directory = await call(server, 'GET', `/servers/${serverId}/members/directory?limit=1`, {
      token: member.accessToken,
    });
    const rest = await call(
      server,
      'GET',
      `/servers/${serverId}/members/directory?limit=1&cursor=${directory.body.nextCursor}`,
      { token: member.accessToken },
    );
    assert.notEqual(directory.body.members[0].userId, rest.body.members[0].userId);
    assert.equal(rest.body.nextCursor, null);
  });

  test('a private note about a co-member holds up to 512 characters', async () => {
    const path = `/users/${member.id}/note`;
    const saved = await call(server, 'PUT', path, {
      token: owner.accessToken,
      body: { content: `  ${'n'.repeat(512)}  ` },
    });
    assert.equal(saved.status, 200);
    assert.equal(saved.body.content.length, 512);
    const tooLong = await call(server, 'PUT', path, { token: owner.accessToken, body: { content: 'n'.repeat(513) } });
    assert.equal(tooLong.status, 400);
    assert.equal((await call(server, 'GET', path, { token: owner.accessToken })).body.content.length, 512);
  });

  test('joining again is the already-member conflict; malformed codes are not found', async () => {
    const invite = await call(server, 'POST', `/servers/${serverId}/invites`, {
      token: owner.accessToken,
      body: { expiresInHours: 24, isUnlimited: false },
    });
    const lookup = await call(server, 'GET', `/invites/${invite.body.code}`, { token: member.accessToken });
    assert.equal(lookup.body.serverId, serverId);
    const again = await call(server, 'POST', `/invites/${invite.body.code}/join`, { token: member.accessToken });
    assert.equal(again.status, 409);
    assert.equal(again.body.code, 'invites.already_member');
    for (const code of ['nope-nope', "x'--", 'a%20b', 'x'.repeat(40)]) {
      assert.equal(
        (await call(server, 'GET', `/invites/${code}`, { token: member.accessToken })).body.code,
        'invites.not_found',
      );
    }
  });

  test('structure changes need their rights and announce ChannelLayoutChanged', async () => {
    const hub = await connectHub(server, member.accessToken);
    try {
      await hub.connection.invoke('JoinServer', serverId);
      const denied = await call(server, 'POST', `/servers/${serverId}/channels`, {
        token: member.accessToken,
        body: { name: 'x', type: 'text', topic: null, categoryId: null },
      });
      assert.equal(denied.status, 403);
      const category = await call(server, 'POST', `/servers/${serverId}/channels/categories`, {
        token: owner.accessToken,
        body: { name: 'Extra' },
      });
      const created = await call(server, 'POST', `/servers/${serverId}/channels`, {
        token: owner.accessToken,
        body: { name: 'Team Chat', type: 'announcement', topic: '  ', categoryId: category.body.id },
      });
      assert.equal(created.body.name, 'team-chat');
      assert.equal(created.body.topic, null);
      await hub.next('ChannelLayoutChanged', (p) => p.serverId === serverId);
      const channels = (await call(server, 'GET', `/servers/${serverId}/channels`, { token: owner.accessToken })).body;
      const categories = (
        await call(server, 'GET', `/servers/${serverId}/channels/categories`, { token: owner.accessToken })
      ).body;
      const layout = {
        categories: categories.map((c: any, i: number) => ({ id: c.id, position: categories.length - i })),
        channels: channels.map((c: any, i: number) => ({
          id: c.id,
          categoryId: c.id === channelId ? category.body.id : c.categoryId,
          position: i,
        })),
      };
      assert.equal(
        (await call(server, 'PUT', `/servers/${serverId}/channels/layout`, { token: owner.accessToken, body: layout }))
          .status,
        204,
      );
      const moved = (
        await call(server, 'GET', `/servers/${serverId}/channels`, { token: owner.accessToken })
      ).body.find((c: any) => c.id === channelId);
      assert.equal(moved.categoryId, category.body.id);
      const foreign = { categories: [], channels: [{ id: 'not-ours', categoryId: null, position: 0 }] };
      assert.equal(
        (await call(server, 'PUT', `/servers/${serverId}/channels/layout`, { token: owner.accessToken, body: foreign }))
          .status,
        400,
      );
    } finally {
      await hub.stop();
    }
  });

  test('editing and removing channels, categories, invites and the server need their rights', async () => {
    const category = await call(server, 'POST', `/servers/${serverId}/channels/categories`, {
      token: owner.accessToken,
      body: { name: 'Box' },
    });
    const channel = await call(server, 'POST', `/servers/${serverId}/channels`, {
      token: owner.accessToken,
      body: { name: 'Old Name', type: 'text', categoryId: category.body.id },
    });
    const invite = await call(server, 'POST', `/servers/${serverId}/invites`, { token: owner.accessToken, body: {} });
    const channelPath = `/servers/${serverId}/channels/${channel.body.id}`;
    const categoryPath = `/servers/${serverId}/channels/categories/${category.body.id}`;
    const invitePath = `/servers/${serverId}/invites/${invite.body.id}`;
    const guarded: [string, string, unknown?][] = [
      ['PATCH', `/servers/${serverId}`, { name: 'Mine now' }],
      ['DELETE', `/servers/${serverId}`],
      ['PATCH', channelPath, { name: 'x' }],
      ['DELETE', channelPath],
      ['POST', `/servers/${serverId}/channels/categories`, { name: 'x' }],
      ['PATCH', categoryPath, { name: 'x' }],
      ['DELETE', categoryPath],
      ['GET', `/servers/${serverId}/invites`],
      ['DELETE', invitePath],
    ];
    for (const [method, path, body] of guarded) {
      assert.equal(
        (await call(server, method, path, { token: member.accessToken, body })).status,
        403,
        `${method} ${path}`,
      );
    }

    const renamed = await call(server, 'PATCH', `/servers/${serverId}`, {
      token: owner.accessToken,
      body: { name: ' Guild Hall ' },
    });
    assert.equal(renamed.body.name, 'Guild Hall');
    const edited = await call(server, 'PATCH', channelPath, {
      token: owner.accessToken,
      body: { name: 'New Name', topic: ' about ', slowmodeSeconds: 30 },
    });
    assert.deepEqual([edited.body.name, edited.body.topic, edited.body.slowmodeSeconds], ['new-name', 'about', 30]);
    const tooSlow = await call(server, 'PATCH', channelPath, {
      token: owner.accessToken,
      body: { slowmodeSeconds: 99_999 },
    });
    assert.equal(tooSlow.body.code, 'messages.slowmode_invalid');
    assert.equal(
      (await call(server, 'PATCH', categoryPath, { token: owner.accessToken, body: { name: 'Crate' } })).body.name,
      'Crate',
    );

    assert.equal((await call(server, 'DELETE', categoryPath, { token: owner.accessToken })).status, 204);
    const channels = (await call(server, 'GET', `/servers/${serverId}/channels`, { token: owner.accessToken })).body;
    assert.equal(
      channels.find((c: any) => c.id === channel.body.id).categoryId,
      null,
      'the channels of a removed category stay',
    );
    assert.equal(
      (await call(server, 'PATCH', categoryPath, { token: owner.accessToken, body: { name: 'x' } })).body.code,
      'channels.category_not_found',
    );
    assert.equal((await call(server, 'DELETE', channelPath, { token: owner.accessToken })).status, 204);
    assert.equal(
      (await call(server, 'PATCH', channelPath, { token: owner.accessToken, body: { name: 'x' } })).body.code,
      'messages.channel_not_found',
    );

    const invites = (await call(server, 'GET', `/servers/${serverId}/invites`, { token: owner.accessToken })).body;
    assert.deepEqual(
      invites.filter((i: any) => i.id === invite.body.id).map((i: any) => i.creatorDisplayName),
      ['BOSS'],
    );
    assert.equal((await call(server, 'DELETE', invitePath, { token: owner.accessToken })).status, 204);
    assert.equal(
      (await call(server, 'DELETE', invitePath, { token: owner.accessToken })).body.code,
      'invites.not_found',
    );
    assert.equal(
      (await call(server, 'GET', `/invites/${invite.body.code}`, { token: member.accessToken })).body.code,
      'invites.not_found',
    );

    const doomed = await call(server, 'POST', '/servers', { token: owner.accessToken, body: { name: 'Doomed' } });
    assert.equal(
      (await call(server, 'DELETE', `/servers/${doomed.body.id}`, { token: owner.accessToken })).status,
      204,
    );
    assert.equal((await call(server, 'GET', `/servers/${doomed.body.id}`, { token: owner.accessToken })).status, 404);
  });

  test('a profile is visible to those who share a server, and its owner edits it', async () => {
    const stranger = await register(server, 'stranger');
    const profile = await call(server, 'GET', `/users/${member.id}/profile`, { token: owner.accessToken });
    assert.deepEqual(
      profile.body.mutualServers.map((s: any) => s.id),
      [serverId],
    );
    assert.deepEqual(
      [profile.body.isFriend, profile.body.directConversationId, profile.body.isCurrentUser],
      [false, null, false],
    );
    for (const path of ['profile', 'note']) {
      assert.equal(
        (await call(server, 'GET', `/users/${member.id}/${path}`, { token: stranger.accessToken })).body.code,
        'users.not_found',
        path,
      );
    }
    assert.equal((await call(server, 'GET', `/servers/${serverId}/emojis`, { token: member.accessToken })).status, 200);
    assert.equal(
      (await call(server, 'GET', `/servers/${serverId}/emojis`, { token: stranger.accessToken })).status,
      404,
    );

    const edit = (body: unknown) => call(server, 'PATCH', '/users/me', { token: member.accessToken, body });
    const edited = await edit({
      displayName: ' Guest Star ',
      aboutMe: ' hello ',
      pronouns: 'they',
      allowDirectMessagesFromNonFriends: false,
    });
    assert.deepEqual(
      [
        edited.body.displayName,
        edited.body.aboutMe,
        edited.body.pronouns,
        edited.body.allowDirectMessagesFromNonFriends,
      ],
      ['Guest Star', 'hello', 'they', false],
    );
    assert.deepEqual([(await edit({ clearAboutMe: true, aboutMe: 'ignored' })).body.aboutMe], [null]);
    assert.equal((await edit({ displayName: '  ' })).status, 400);
    const direct = await call(server, 'POST', `/conversations/direct/${member.id}`, { token: stranger.accessToken });
    assert.equal(direct.body.code, 'invites.direct_message_disabled');
    await edit({ allowDirectMessagesFromNonFriends: true });
    const avatarless = await call(server, 'DELETE', '/users/me/avatar', { token: member.accessToken });
    assert.equal(avatarless.body.avatarUrl, null);
  });

  test('a member sets and clears their own nickname; the server hears of it', async () => {
    const { serverId: nickServer } = await createServerWithChannel(server, owner, 'Nicknames');
    await joinServer(server, owner, member, nickServer);
    const hub = await connectHub(server, owner.accessToken);
    try {
      await hub.connection.invoke('JoinServer', nickServer);
      const put = (nickname: unknown) =>
        call(server, 'PUT', `/servers/${nickServer}/members/me/nickname`, {
          token: member.accessToken,
          body: { nickname },
        });
      const set = await put('  Captain  ');
      assert.deepEqual([set.status, set.body.userId, set.body.nickname], [200, member.id, 'Captain']);
      await hub.next('ServerMembersChanged', (p) => p.serverId === nickServer);
      const listed = (await call(server, 'GET', `/servers/${nickServer}/members`, { token: owner.accessToken })).body;
      assert.equal(listed.find((m: any) => m.userId === member.id).nickname, 'Captain');
      for (const refused of ['x'.repeat(33), 42, 'a\u202eb']) assert.equal((await put(refused)).status, 400);
      assert.equal((await put('x'.repeat(32))).status, 200);
      assert.equal((await put(null)).body.nickname, null);
      assert.equal((await put('   ')).body.nickname, null);
    } finally {
      await hub.stop();
    }
  });

  test('the about text holds up to 1000 characters', async () => {
    const edit = (aboutMe: string) =>
      call(server, 'PATCH', '/users/me', { token: member.accessToken, body: { aboutMe } });
    assert.equal((await edit('a'.repeat(1000))).body.aboutMe, 'a'.repeat(1000));
    assert.equal((await edit('a'.repeat(1001))).status, 400);
  });

  test('the owner cannot leave; a member can', async () => {
    const owned = await call(server, 'DELETE', `/servers/${serverId}/membership`, { token: owner.accessToken });
    assert.equal(owned.body.code, 'moderation.owner_cannot_leave');
    assert.equal(
      (await call(server, 'DELETE', `/servers/${serverId}/membership`, { token: member.accessToken })).status,
      204,
    );
    const listed = (await call(server, 'GET', '/servers', { token: member.accessToken })).body as { id: string }[];
    assert.ok(!listed.some((s) => s.id === serverId), 'the server left is no longer listed');
  });
});

describe('seeded demo data and the web client', () => {
  let server: TestServer;
  before(async () => {
    const dist = mkdtempSync(join(tmpdir(), 'korvath-web-'));
    mkdirSync(join(dist, 'assets'));
    writeFileSync(join(dist, 'index.html'), '<!doctype html><title>Korvath</title>');
    writeFileSync(join(dist, 'assets', 'app.js'), 'console.log(1)');
    server = await startTestServer({ seed: true, webDist: dist });
  });
  after(() => server.close());

  test('a demo account signs in and pages through a long channel history', async () => {
    const [demo] = server.accounts;
    const login = await call(server, 'POST', '/auth/login', {
      body: { identifier: demo!.username, password: demo!.password },
    });
    assert.equal(login.status, 200);
    const token = login.body.accessToken;
    const [lounge] = (await call(server, 'GET', '/servers', { token })).body;
    const channels = (await call(server, 'GET', `/servers/${lounge.id}/channels`, { token })).body;
    assert.deepEqual(new Set(channels.map((c: any) => c.type)), new Set(['text', 'announcement', 'voice']));
    const general = channels.find((c: any) => c.name === 'general');
    const seen = new Set<string>();
    let before: string | undefined;
    let pages = 0;
    for (;;) {
      const page = (
        await call(server, 'GET', `/channels/${general.id}/messages?limit=100${before ? `&before=${before}` : ''}`, {
          token,
        })
      ).body;
      for (const m of page.messages) seen.add(m.id);
      pages++;
      if (!page.hasMore) break;
      before = page.oldestId;
    }
    assert.equal(seen.size, 300, 'pages neither overlap nor skip');
    assert.equal(pages, 3);
    const friends = (await call(server, 'GET', '/friends', { token })).body;
    assert.deepEqual(friends.friends.map((f: any) => f.username).sort(), ['deniz', 'selin']);
    assert.equal(friends.incomingRequests.length, 1);
    const conversations = (await call(server, 'GET', '/conversations', { token })).body;
    assert.deepEqual(conversations.map((c: any) => c.type).sort(), ['direct', 'group']);
    // The direct conversation ends with a live invite to a server the demo account has not joined.
    const direct = conversations.find((c: any) => c.type === 'direct');
    const code = direct.lastMessage.content.replace('korvath-invite:', '');
    const invite = (await call(server, 'GET', `/invites/${code}`, { token })).body;
    assert.equal(invite.serverName, 'Night Owls');
    assert.ok(!(await call(server, 'GET', '/servers', { token })).body.some((s: any) => s.id === invite.serverId));
  });

  test('the context call centres on its message', async () => {
    const [demo] = server.accounts;
    const token = (
      await call(server, 'POST', '/auth/login', { body: { identifier: demo!.username, password: demo!.password } })
    ).body.accessToken;
    const [lounge] = (await call(server, 'GET', '/servers', { token })).body;
    const general = (await call(server, 'GET', `/servers/${lounge.id}/channels`, { token })).body.find(
      (c: any) => c.name === 'general',
    );
    const page = (await call(server, 'GET', `/channels/${general.id}/messages?limit=100`, { token })).body;
    const target = page.messages[50];
    const context = (
      await call(server, 'GET', `/channels/${general.id}/messages/${target.id}/context?before=3&after=2`, { token })
    ).body;
    assert.equal(context.messageId, target.id);
    assert.deepEqual(
      context.messages.map((m: any) => m.id),
      page.messages.slice(47, 53).map((m: any) => m.id),
    );
    assert.equal(context.hasOlder, true);
  });

  test('the built client is served with an index fallback for page routes only', async () => {
    const page = await fetch(`${server.origin}/friends/some-route`);
    assert.equal(page.status, 200);
    assert.match(page.headers.get('content-type') ?? '', /text\/html/);
    const asset = await fetch(`${server.origin}/assets/app.js`);
    assert.match(asset.headers.get('content-type') ?? '', /javascript/);
    assert.equal((await fetch(`${server.origin}/assets/missing.js`)).status, 404);
    const api = await fetch(`${server.api}/nothing-here`);
    assert.equal(api.status, 404);
    assert.equal((await api.json()).code, 'common.not_found');
  });
});
