// The guests' page: search as one types, ask for a song under one's name, watch the queue,
// take one's own request back. The name and one's requests (with the secret that proves they
// are one's own) stay in this phone's localStorage.
'use strict';

const code = new URLSearchParams(window.location.search).get('t') || '';
const nameKey = 'syllabeat.name';
const requestsKey = 'syllabeat.requests';

const $ = (id) => document.getElementById(id);
const statusLine = $('status');

function say(text) { statusLine.textContent = text; }

async function call(method, path, body, secret) {
  const headers = { Authorization: 'Bearer ' + code };
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  if (secret) headers['X-Request-Secret'] = secret;
  const response = await fetch(path, {
    method, headers, cache: 'no-store',
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  let data = null;
  if (response.status !== 204) {
    try { data = await response.json(); } catch (e) { data = null; }
  }
  return { status: response.status, data };
}

function refusalText(answer) {
  if (answer.data && typeof answer.data.error === 'string') return answer.data.error;
  return 'The karaoke computer did not answer. Check that this phone is on its network.';
}

function myRequests() {
  try {
    const kept = JSON.parse(localStorage.getItem(requestsKey) || '[]');
    return Array.isArray(kept) ? kept : [];
  } catch (e) {
    return [];
  }
}
function keepRequests(list) { localStorage.setItem(requestsKey, JSON.stringify(list)); }

function songText(title, artist) {
  const span = document.createElement('span');
  span.className = 'song';
  span.dir = 'auto';
  span.append(title);
  if (artist) {
    const by = document.createElement('span');
    by.className = 'artist';
    by.dir = 'auto';
    by.textContent = artist;
    span.append(by);
  }
  return span;
}

// Search
let searchTimer = null;
let searchAsked = 0;
async function search() {
  const text = $('search').value.trim();
  const asked = ++searchAsked;
  const list = $('results');
  if (!text) { list.replaceChildren(); return; }
  const answer = await call('GET', '/api/search?q=' + encodeURIComponent(text));
  if (asked !== searchAsked) return;  // a later search has been typed since
  if (answer.status !== 200) { say(refusalText(answer)); return; }
  const rows = answer.data.map((song, index) => {
    const li = document.createElement('li');
    const label = songText(song.title, song.artist);
    label.id = 'song-' + index;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Sing this';
    button.setAttribute('aria-describedby', label.id);
    button.addEventListener('click', () => request(song));
    li.append(label, button);
    return li;
  });
  list.replaceChildren(...rows);
  if (rows.length === 0) say('No song matches “' + text + '”.');
}

async function request(song) {
  const singer = $('name').value.trim();
  if (!singer) {
    say('Type your name first, so the host can call you.');
    $('name').focus();
    return;
  }
  localStorage.setItem(nameKey, singer);
  const answer = await call('POST', '/api/requests', { song: song.id, singer });
  if (answer.status !== 201) { say(refusalText(answer)); return; }
  const list = myRequests();
  list.push({ id: answer.data.id, secret: answer.data.secret, title: song.title, artist: song.artist, singer });
  keepRequests(list);
  say(answer.data.waiting ? '“' + song.title + '” waits for the host to accept it.'
                          : '“' + song.title + '” is in the queue for ' + singer + '.');
  await showQueue();
}

async function takeBack(mine) {
  const answer = await call('DELETE', '/api/requests/' + mine.id, undefined, mine.secret);
  if (answer.status !== 204 && answer.status !== 404) { say(refusalText(answer)); return; }
  keepRequests(myRequests().filter((r) => r.id !== mine.id));
  say('“' + mine.title + '” was taken back.');
  await showQueue();
}

function takeBackButton(mine) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'secondary';
  button.textContent = 'Take back';
  button.setAttribute('aria-label', 'Take back ' + mine.title);
  button.addEventListener('click', () => takeBack(mine));
  return button;
}

// The queue, with one's own requests marked; those not in it yet wait for the host.
async function showQueue() {
  const answer = await call('GET', '/api/queue');
  if (answer.status !== 200) { say(refusalText(answer)); return; }
  const mine = new Map(myRequests().map((r) => [r.id, r]));
  const rows = answer.data.map((entry) => {
    const li = document.createElement('li');
    const row = document.createElement('div');
    row.className = 'row';
    const who = document.createElement('span');
    who.className = 'singer';
    who.dir = 'auto';
    who.textContent = entry.singer;
    row.append(who, songText(entry.title, entry.artist));
    const own = mine.get(entry.id);
    if (own) {
      li.classList.add('mine');
      const tag = document.createElement('span');
      tag.className = 'tag';
      tag.textContent = 'Your request';
      row.append(tag, takeBackButton(own));
      mine.delete(entry.id);
    }
    li.append(row);
    return li;
  });
  $('queue').replaceChildren(...rows);
  $('queue-empty').hidden = rows.length > 0;
  await showWaiting([...mine.values()]);
}

async function showWaiting(notQueued) {
  const still = [];
  const gone = new Set();
  for (const own of notQueued) {
    const answer = await call('GET', '/api/requests/' + own.id, undefined, own.secret);
    if (answer.status === 200 && answer.data.state === 'waiting') still.push(own);
    else if (answer.status === 200 || answer.status === 404) gone.add(own.id);
  }
  if (gone.size) keepRequests(myRequests().filter((r) => !gone.has(r.id)));
  const rows = still.map((own) => {
    const li = document.createElement('li');
    li.classList.add('mine');
    li.append(songText(own.title, own.artist), takeBackButton(own));
    return li;
  });
  $('mine').replaceChildren(...rows);
  $('mine-section').hidden = rows.length === 0;
}

$('name').value = localStorage.getItem(nameKey) || '';
$('name').addEventListener('change', () => localStorage.setItem(nameKey, $('name').value.trim()));
$('search').addEventListener('input', () => {
  clearTimeout(searchTimer);
  searchTimer = setTimeout(search, 120);
});
showQueue();
setInterval(showQueue, 5000);
