// The page's offline copy. The build writes this build's name (kBuild) and
// its files with their SHA-256 digests (kFiles) on the line before. A new
// build is a new worker: it fetches every file of its own, checks each
// against its digest, and only then takes over and drops the old copy, so
// the page is one build or the other, never a mix. The page registers it by
// the build's name (sw.js?build=NAME), which it reads from the server past
// every cache, so no copy of an earlier worker stands for a new one.
"use strict";

const kCache = "quibo-" + kBuild;
const kScope = new URL("./", self.location).pathname;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

// The file as this build has it: checked with the server first (a copy the
// browser holds costs no download), then fetched again past any copy.
async function fetchOwn(name) {
  for (const mode of ["no-cache", "reload"]) {
    const response = await fetch(new Request(name, { cache: mode }));
    if (!response.ok) throw new Error(name + ": HTTP " + response.status);
    const bytes = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", bytes)) === kFiles[name]) {
      const type = response.headers.get("Content-Type");
      return new Response(bytes, { headers: type ? { "Content-Type": type } : {} });
    }
  }
  throw new Error(name + " on the server is not this build's");
}

async function install() {
  const names = Object.keys(kFiles);
  const responses = await Promise.all(names.map(fetchOwn));
  await caches.delete(kCache);
  const cache = await caches.open(kCache);
  try {
    await Promise.all(names.map((name, i) => cache.put(name, responses[i])));
  } catch (e) {
    await caches.delete(kCache);
    throw e;
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith("quibo-") && name !== kCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The build's own files from the copy; anything else (a demo, a script) from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin || !url.pathname.startsWith(kScope)) return;
  let name = url.pathname.slice(kScope.length);
  if (request.mode === "navigate" && name === "") name = "index.html";
  if (!Object.prototype.hasOwnProperty.call(kFiles, name)) return;
  event.respondWith(caches.open(kCache).then((cache) => cache.match(name)).then((hit) => hit || fetch(request)));
});
