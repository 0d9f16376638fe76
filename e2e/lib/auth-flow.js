// The account flows of the login screen, shared by the browser and the desktop suites
// (both hand in a playwright Page showing the web client).
import { randomBytes } from 'node:crypto';

const UI_TIMEOUT = 15000;

/** A fresh account; usernames follow the client's rule (lower case letters, digits, single "_"). */
export function newAccount(prefix = 'e2e') {
  const suffix = randomBytes(4).toString('hex');
  return {
    username: `${prefix}_${suffix}`,
    displayName: `E2E ${suffix}`,
    email: `${prefix}.${suffix}@example.test`,
    password: `pw-${randomBytes(8).toString('hex')}`,
  };
}

async function formInMode(page, mode) {
  const form = page.locator('form.login-form');
  await form.waitFor({ timeout: UI_TIMEOUT });
  if ((await form.getAttribute('data-mode')) !== mode) {
    await page.locator('button[name="switchMode"]').click();
    await page.locator(`form.login-form[data-mode="${mode}"]`).waitFor({ timeout: UI_TIMEOUT });
  }
  return form;
}

/** Registers through the form, ticking every agreement the service asks for. */
export async function register(page, account) {
  const form = await formInMode(page, 'register');
  await form.locator('#login-username').fill(account.username);
  await form.locator('#login-displayName').fill(account.displayName);
  await form.locator('#login-email').fill(account.email);
  await form.locator('#login-password').fill(account.password);
  const ticks = form.locator('input[name="acceptedLegalDocuments"]');
  await ticks.first().waitFor({ timeout: UI_TIMEOUT }); // the agreements arrive from the service
  for (const tick of await ticks.all()) await tick.check();
  await form.locator('button[name="submit"]').click();
  await waitForSignedIn(page, account);
}

export async function signIn(page, account, identifier = account.username) {
  const form = await formInMode(page, 'login');
  await form.locator('#login-identifier').fill(identifier);
  await form.locator('#login-password').fill(account.password);
  await form.locator('button[name="submit"]').click();
  await waitForSignedIn(page, account);
}

export async function signOut(page) {
  await page.locator('button[name="signOut"]').click({ timeout: UI_TIMEOUT });
  await page.locator('form.login-form').waitFor({ timeout: UI_TIMEOUT });
}

/** Waits for the signed-in view of this account, or fails with the form's error if one shows. */
export async function waitForSignedIn(page, account) {
  const signedIn = page.locator('.signed-in-username', { hasText: `@${account.username}` });
  const formError = page.locator('.login-form-error');
  await signedIn.or(formError).first().waitFor({ timeout: UI_TIMEOUT });
  if (await formError.isVisible()) {
    throw new Error(`the login screen reports: ${await formError.innerText()}`);
  }
}
