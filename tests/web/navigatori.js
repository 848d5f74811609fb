// How the page's tests (tests/web/pagina.js, tests/web/cartella.js) and its
// timings (bench/pagina-tempi.js) start the system's two browsers, so that
// both start each the same way; the timings take it from here as the
// benchmarks take tests/Testi.h. Chromium: headless, with a profile of
// their own, and none of its traffic to the network; as root it needs its
// sandbox off, and only then is it given that. Firefox ESR: headless, over
// WebDriver BiDi, with the profile that puppeteer makes and removes for it.
"use strict";

function OpzioniChromium(cartella) {
  return {
    executablePath: "/usr/bin/chromium",
    headless: true,
    userDataDir: cartella,
    args: [
      ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
      "--headless",
      "--disable-gpu",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  };
}

function OpzioniFirefox() {
  return { browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true };
}

module.exports = { OpzioniChromium, OpzioniFirefox };
