// A screenshot of the level editor with one of the default levels open, for
// the README: node editor_shot.js BUILD_DIR LEVEL OUT.png
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {launchBrowser, startServer} = require('./run');

async function main([buildDir, level, out]) {
  const link = Buffer.from(fs.readFileSync(level)).toString('base64url');
  const {server, url} = await startServer(path.resolve(buildDir));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvex-shot-'));
  const browser = await launchBrowser(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 840, height: 860});
    await page.goto(`${url}editor.html#level=${link}`);
    await page.waitForSelector('body[data-state="ready"]', {timeout: 30000});
    await page.screenshot({path: out});
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main(process.argv.slice(2)).catch(e => {
  console.error(e);
  process.exitCode = 1;
});
