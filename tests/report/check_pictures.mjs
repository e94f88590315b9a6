// Opens the index.html of a layout's best-move pictures from disk in headless Chromium and
// steps the chaser with the arrow keys: each key shows the next picture in its direction,
// and every picture shown loads. Usage: node check_pictures.mjs INDEX.html CHROMIUM
import { chromium } from "playwright-core";
import { pathToFileURL } from "node:url";

const [index, executable] = process.argv.slice(2);
const browser = await chromium.launch({ executablePath: executable, args: ["--no-sandbox"] });
const problems = [];
try {
  const tab = await browser.newPage();
  tab.on("pageerror", error => problems.push("page error: " + error.message));
  // Layout 1's chaser start, in the open middle of the board.
  await tab.goto(pathToFileURL(index).href + "#0,15");
  const shown = async () => {
    await tab.waitForFunction(() => document.getElementById("picture").complete);
    return tab.evaluate(() => {
      const picture = document.getElementById("picture");
      return { file: picture.getAttribute("src"), width: picture.naturalWidth };
    });
  };
  const steps = [["ArrowLeft", "chaser_-5_15.svg"], ["ArrowUp", "chaser_-5_20.svg"],
                 ["ArrowRight", "chaser_0_20.svg"], ["ArrowDown", "chaser_0_15.svg"]];
  let picture = await shown();
  if (picture.file !== "chaser_0_15.svg" || picture.width === 0) problems.push("the first picture is not shown");
  for (const [key, file] of steps) {
    await tab.keyboard.press(key);
    picture = await shown();
    if (picture.file !== file) problems.push(key + " shows " + picture.file + ", not " + file);
    else if (picture.width === 0) problems.push(file + " does not load");
  }
  console.log(steps.length + " steps of the chaser checked");
} finally {
  await browser.close();
}
if (problems.length > 0) {
  console.error(problems.join("\n"));
  process.exit(1);
}
