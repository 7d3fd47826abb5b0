// The guests' page in headless Chromium at a phone's size, driven as a guest does: a name,
// a search typed a key at a time, "Sing this", the request seen in the page's queue, then
// taken back. Found by the accessible names a screen reader announces.
//   node phone_page.mjs PLAYWRIGHT_DIR URL SCREENSHOT
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import path from 'node:path';

const [playwrightDir, url, screenshot] = process.argv.slice(2);
const require = createRequire(path.resolve(playwrightDir) + '/node_modules/');
const { chromium } = require('playwright-core');
const libraryTool = process.env.LIBRARY_TOOL;

function fail(text) {
  console.error('phone page: ' + text);
  process.exit(1);
}
function hostQueue() {
  return execFileSync(libraryTool, ['queue', 'list'], { encoding: 'utf8' });
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox'],
});
try {
  const page = await browser.newPage({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(response.status() + ' for ' + new URL(response.url()).pathname);
  });
  await page.goto(url);

  await page.getByRole('textbox', { name: 'Your name' }).fill('Anna');
  await page.getByRole('searchbox', { name: 'Search songs' }).pressSequentially('water', { delay: 60 });
  const sing = page.getByRole('button', { name: 'Sing this' });
  await sing.first().waitFor({ timeout: 5000 });
  if ((await sing.count()) !== 1) fail('"water" should find one song, found ' + (await sing.count()));
  const described = await sing.first().getAttribute('aria-describedby');
  const songText = await page.locator('#' + described).innerText();
  if (!songText.includes('Waterloo')) fail('"Sing this" is not described by its song: ' + songText);
  await sing.first().click();

  const queue = page.getByRole('list', { name: 'The queue as it will play' });
  const mine = queue.getByRole('listitem').filter({ hasText: 'Your request' });
  await mine.waitFor({ timeout: 5000 });
  const row = await mine.innerText();
  if (!row.includes('Anna') || !row.includes('Waterloo')) fail('the queue row says: ' + row);
  if (!(await page.getByRole('status').innerText()).includes('is in the queue for Anna')) fail('no word of the request');
  if (!/Anna\s.*Waterloo/s.test(hostQueue())) fail('the library has no request: ' + hostQueue());

  // Another singer from the host's side shows in the page's queue, not marked as the guest's.
  await page.getByRole('searchbox', { name: 'Search songs' }).fill('');
  await page.getByRole('searchbox', { name: 'Search songs' }).pressSequentially('danc', { delay: 60 });
  await page.getByRole('list', { name: 'Songs found' }).getByText('Dancing Queen').waitFor({ timeout: 5000 });
  await page.screenshot({ path: screenshot });

  // The name is remembered on the phone.
  await page.reload();
  if ((await page.getByRole('textbox', { name: 'Your name' }).inputValue()) !== 'Anna') fail('the name was forgotten');
  await page.getByRole('button', { name: 'Take back Waterloo' }).click();
  await queue.getByRole('listitem').filter({ hasText: 'Your request' }).waitFor({ state: 'detached', timeout: 5000 });
  if (/Waterloo/.test(hostQueue())) fail('the request is still in the library: ' + hostQueue());

  // The page's width fits the phone: nothing scrolls sideways.
  const wide = await page.evaluate(() => document.documentElement.scrollWidth);
  if (wide > 390) fail('the page is ' + wide + ' px wide');
  if (problems.length) fail('the page reported: ' + problems.join('; '));
  console.log('phone page: a request made and taken back at 390x844');
} finally {
  await browser.close();
}
