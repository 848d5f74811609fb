// How the page's tests start the system's Chromium: headless, with a profile
// of their own, and none of its traffic to the network; as root it needs its
// sandbox off, and only then is it given that.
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

module.exports = { OpzioniChromium };
