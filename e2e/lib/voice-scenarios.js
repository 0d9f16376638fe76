// What two people in one voice room must see and hear, written once for both end-to-end suites.
// A room context is { ana, ben, room, pageOf(user), occupants() }: two signed-in users, the
// shared voice channel, the page each one uses, and the service's own list of occupants.
// `roomTests` registers the whole story in order; the scenarios below are its steps.
import assert from 'node:assert/strict';
import {
  PENDING_LEAVES_KEY,
  capturedTrackStates,
  muteShown,
  occupantRow,
  serviceOccupants,
  setNetwork,
  sidebarOccupants,
  speakingShown,
  until,
  voiceState,
} from './voice-fixture.js';

const sortedIds = (...users) => users.map((u) => u.id).sort();

/** Presses one of the voice buttons of the user dock, as the user does. */
const press = (page, name) => page.locator(`section.user-dock button[name="${name}"]`).click({ timeout: 15000 });
const toggleMute = (page) => press(page, 'voiceMute');
const toggleDeafen = (page) => press(page, 'voiceDeafen');
const leave = (page) => press(page, 'voiceLeave');

export async function joinByRow(ctx, user) {
  const page = ctx.pageOf(user);
  await page.locator(`button.channel-row[data-channel-id="${ctx.room.channelId}"]`).click({ timeout: 15000 });
  await until(
    () => voiceState(page),
    (s) => s?.connected && s.activeChannelId === ctx.room.channelId,
    `${user.username} connected`,
  );
}

const hears = (ctx, listener, speaker, what) =>
  until(
    () => ctx.pageOf(listener).evaluate((id) => window.__korvathVoice.loudness(id), speaker.id),
    (rms) => rms > 0.01,
    `${listener.username} hears ${speaker.username}${what}`,
    30000,
  );

const seesMuted = (ctx, watcher, actor, muted, what = '') =>
  until(
    () => muteShown(ctx.pageOf(watcher), ctx.room.channelId, actor.id),
    (on) => on === muted,
    `${watcher.username} sees ${actor.username} ${muted ? 'muted' : 'unmuted'}${what}`,
  );

/** Both join through the channel row and each receives the other's packets and hears speech. */
export async function bothJoinAndHear(ctx) {
  const { ana, ben } = ctx;
  await joinByRow(ctx, ana);
  await joinByRow(ctx, ben);
  assert.deepEqual(await ctx.occupants(), sortedIds(ana, ben));
  for (const [listener, speaker] of [
    [ana, ben],
    [ben, ana],
  ]) {
    await until(
      () => ctx.pageOf(listener).evaluate((id) => window.__korvathVoice.inboundPackets(id), speaker.id),
      (n) => n > 20,
      `${listener.username} receives packets from ${speaker.username}`,
    );
    // The fake microphone speaks; a window may fall between words while the pipeline warms up.
    await hears(ctx, listener, speaker, '');
  }
}

export async function occupancyInBothSidebars(ctx) {
  const both = sortedIds(ctx.ana, ctx.ben).join();
  for (const user of [ctx.ana, ctx.ben]) {
    await until(
      () => sidebarOccupants(ctx.pageOf(user), ctx.room.channelId),
      (ids) => ids.join() === both,
      `${user.username}'s sidebar lists both`,
    );
  }
}

/** The watcher sees the actor speak, sees the mute (and no speaking while muted), and both come back. */
export async function speakingFollowsAudioAndMuteShows(ctx, actor, watcher) {
  const page = ctx.pageOf(watcher);
  const speaking = () => speakingShown(page, ctx.room.channelId, actor.id);
  await until(speaking, Boolean, `${watcher.username} sees ${actor.username} speaking`);
  assert.equal(await muteShown(page, ctx.room.channelId, actor.id), false);

  await toggleMute(ctx.pageOf(actor));
  await seesMuted(ctx, watcher, actor, true);
  await until(speaking, (on) => !on, `${actor.username} no longer speaking for ${watcher.username}`);
  // Silence for a while: a muted microphone must not light the flag again.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.equal(await speaking(), false);

  await toggleMute(ctx.pageOf(actor));
  await seesMuted(ctx, watcher, actor, false);
  await until(speaking, Boolean, `${watcher.username} sees ${actor.username} speaking again`);
}

/** Deafening also closes the microphone (the other side sees the mute); undeafening opens it again. */
export async function deafenSilencesBothWays(ctx, actor, watcher) {
  const page = ctx.pageOf(actor);
  await toggleDeafen(page);
  await until(
    () => voiceState(page),
    (s) => s.isDeafened,
    `${actor.username} deafened`,
  );
  await seesMuted(ctx, watcher, actor, true, ' while deafened');
  await until(
    () => page.evaluate(() => window.__korvathVoice.publishedMuted()),
    (m) => m !== false,
    'no live microphone while deafened',
  );
  await toggleDeafen(page);
  await seesMuted(ctx, watcher, actor, false, ' after undeafening');
  await hears(ctx, watcher, actor, ' after undeafening');
}

/**
 * The actor mutes, reloads (`reload` does it and whatever the client needs afterwards, such as
 * signing in again) and is back in the room, still muted, with no live microphone on air.
 */
export async function reloadRejoinsMuted(ctx, actor, watcher, reload) {
  const { room } = ctx;
  await toggleMute(ctx.pageOf(actor));
  await seesMuted(ctx, watcher, actor, true, ' before the reload');

  await reload();
  const page = ctx.pageOf(actor);
  const state = await until(
    () => voiceState(page),
    (s) => s?.connected && s.activeChannelId === room.channelId,
    `${actor.username} back in the room`,
  );
  assert.equal(state.isMuted, true, 'the rejoin kept the microphone muted');
  await until(
    () => page.evaluate(() => window.__korvathVoice.publishedMuted()),
    (m) => m !== false,
    'no live microphone on the media server',
  );
  await until(
    () => occupantRow(ctx.pageOf(watcher), room.channelId, actor.id).count(),
    (n) => n === 1,
    `${watcher.username} sees ${actor.username} back`,
  );
  await seesMuted(ctx, watcher, actor, true, ' still');
  assert.deepEqual(await ctx.occupants(), sortedIds(ctx.ana, ctx.ben));

  await toggleMute(page);
  await seesMuted(ctx, watcher, actor, false, ' after the reload');
  await hears(ctx, watcher, actor, ' after the reload');
}

/** Every track the page captured has ended, and there was at least one microphone. */
export async function assertEveryLocalTrackStopped(page) {
  const tracks = await capturedTrackStates(page);
  assert.ok(
    tracks.some((t) => t.startsWith('audio:')),
    'the page captured a microphone',
  );
  assert.deepEqual(
    tracks.filter((t) => !t.endsWith(':ended')),
    [],
    'every local track stopped',
  );
}

/** The actor leaves while offline: out at once locally, the leave queued, and sent once back online. */
export async function offlineLeaveSentLater(ctx, actor, watcher) {
  const page = ctx.pageOf(actor);
  await setNetwork(page, false);
  try {
    await leave(page);
    await until(
      () => voiceState(page),
      (s) => !s.connected,
      `${actor.username} out of the room`,
    );
    const queued = () =>
      page
        .evaluate((key) => JSON.parse(localStorage.getItem(key) ?? '[]'), PENDING_LEAVES_KEY)
        .then((entries) => entries.map((e) => `${e.userId}/${e.roomId}`).join());
    await until(queued, (entries) => entries === `${actor.id}/${ctx.room.channelId}`, 'the leave waits in the queue');
    assert.deepEqual(await ctx.occupants(), sortedIds(ctx.ana, ctx.ben), 'the service has not heard the leave yet');
    await assertEveryLocalTrackStopped(page);
  } finally {
    await setNetwork(page, true);
  }
  await until(ctx.occupants, (ids) => ids.join() === watcher.id, 'the service ended the stay');
  // The media server may report the departure before the queued leave's answer is back: the queue
  // empties once the service has answered it.
  await until(
    () => page.evaluate((key) => localStorage.getItem(key), PENDING_LEAVES_KEY),
    (stored) => stored === null,
    'the queued leave answered and dropped from the queue',
  );
  await until(
    () => sidebarOccupants(ctx.pageOf(watcher), ctx.room.channelId),
    (ids) => ids.join() === watcher.id,
    `${actor.username} gone from ${watcher.username}'s sidebar`,
  );
}

/** The last one in the room leaves: their tracks stop and the room is empty everywhere. */
export async function lastOneOutEmptiesTheRoom(ctx, last) {
  const page = ctx.pageOf(last);
  await leave(page);
  await until(
    () => voiceState(page),
    (s) => !s.connected,
    `${last.username} out of the room`,
  );
  await assertEveryLocalTrackStopped(page);
  await until(ctx.occupants, (ids) => ids.length === 0, 'the service saw the last leave');
  for (const user of [ctx.ana, ctx.ben]) {
    await until(
      () => sidebarOccupants(ctx.pageOf(user), ctx.room.channelId),
      (ids) => ids.length === 0,
      `${user.username}'s sidebar empty`,
    );
  }
}

/**
 * Registers the story of one room with the suite's `it`: ana's page is the client under test
 * (`where` names it), `reloadAna` reloads it and does what that client needs afterwards.
 */
export function roomTests(it, ctx, { where, reloadAna }) {
  it(`both join through the channel row (ana ${where}) and each hears the other`, () => bothJoinAndHear(ctx));
  it('occupancy shows in both sidebars', () => occupancyInBothSidebars(ctx));
  it('the speaking flag follows the audio, and muting in either client shows on the other side', async () => {
    await speakingFollowsAudioAndMuteShows(ctx, ctx.ana, ctx.ben);
    await speakingFollowsAudioAndMuteShows(ctx, ctx.ben, ctx.ana);
  });
  it('deafening closes the microphone too, and undeafening brings it back', () =>
    deafenSilencesBothWays(ctx, ctx.ana, ctx.ben));
  it(`a reload ${where} rejoins the room with the microphone still muted`, () =>
    reloadRejoinsMuted(ctx, ctx.ana, ctx.ben, reloadAna));
  it(`a leave made offline ${where} reaches the service once the connection returns, and every local track stops`, () =>
    offlineLeaveSentLater(ctx, ctx.ana, ctx.ben));
  it('the last one out leaves the room empty everywhere', () => lastOneOutEmptiesTheRoom(ctx, ctx.ben));
}

/** The context of a suite whose users and room are made in its `before`. */
export function roomContext(read, pageOf) {
  return {
    get ana() {
      return read().ana;
    },
    get ben() {
      return read().ben;
    },
    get room() {
      return read().room;
    },
    pageOf,
    occupants: () => {
      const { service, ana, room } = read();
      return serviceOccupants(service, ana.token, room.serverId, room.channelId);
    },
  };
}
